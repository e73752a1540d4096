#!/usr/bin/env python3
"""Writes the web site from the game's script and wasm.

  make_site.py --template page.html.in --worker sw.js.in --script GAME.js
               --wasm GAME.wasm --icons DIR --site SITE_DIR

The template is index.html.in with the game's name, the frame's size and
the controls table filled in (make_page.cmake).

index.html is the whole game: its script and its wasm (base64) inside, so it
plays on its own from any server, any path and file://. Beside it, for a
web server that browsers trust with a service worker: a web app manifest
with its icons, and the worker, which keeps exactly this version of every
file for offline play.

Everything follows from the bytes given: no time, no path, no order of a
folder listing goes into what is written, so the same sources give the same
files.
"""

import argparse
import base64
import hashlib
import json
import os
import re
import sys


def fail(message):
    sys.exit(f"make_site: {message}")


def read(path, mode="r"):
    try:
        with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
            return f.read()
    except OSError as e:
        fail(f"cannot read {path}: {e.strerror}")


def write(path, data):
    """Written beside and renamed: a server never hands out half a file."""
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)
    os.replace(part, path)


def fill(template, values, name):
    left = re.findall(r"@[A-Z_]+@", re.sub("|".join(map(re.escape, values)), "", template))
    if left:
        fail(f"{name}: unknown placeholder {left[0]}")
    for key, value in values.items():
        if key not in template:
            fail(f"{name}: no placeholder {key}")
        template = template.replace(key, value)
    return template


def fact(pattern, text, what):
    m = re.search(pattern, text)
    if not m:
        fail(f"the page template has no {what}")
    return m.group(1)


ICONS = [
    # file, size, purpose
    ("icon-192.png", 192, "any"),
    ("icon-512.png", 512, "any"),
    ("icon-maskable-512.png", 512, "maskable"),
]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("template", "worker", "script", "wasm", "icons", "site"):
        p.add_argument(f"--{name}", required=True)
    a = p.parse_args()

    template = read(a.template)
    # The page's name, description and colour are said once, in the page.
    name = fact(r"<title>([^<]+)</title>", template, "title")
    description = fact(r'<meta name="description" content="([^"]+)">', template, "description")
    colour = fact(r"html \{ background: (#[0-9a-fA-F]{6});", template, "background colour")

    # A <script> element ends at the first "</script"; inside the runtime's
    # strings "<\/script" means the same.
    code = read(a.script).replace("</script", "<\\/script")
    wasm = read(a.wasm, "rb")
    page = fill(template, {"@GAME_CODE@": code,
                           "@WASM_DATA@": base64.b64encode(wasm).decode("ascii")}, a.template)

    manifest = {
        "name": name,
        "short_name": name,
        "description": description,
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "any",
        "background_color": colour,
        "theme_color": colour,
        "icons": [{"src": f, "sizes": f"{s}x{s}", "type": "image/png", "purpose": purpose}
                  for f, s, purpose in ICONS],
    }
    files = {
        "./": page.encode("utf-8"),
        "manifest.webmanifest": (json.dumps(manifest, indent=2, ensure_ascii=False) + "\n").encode("utf-8"),
    }
    for f, _, _ in ICONS:
        files[f] = read(os.path.join(a.icons, f), "rb")

    # The version is everything the worker keeps, so any change of any file
    # is a new version, and one version is one set of files.
    digest = hashlib.sha256()
    for f in sorted(files):
        digest.update(f"{f}\0{hashlib.sha256(files[f]).hexdigest()}\n".encode("utf-8"))
    worker = fill(read(a.worker), {"@VERSION@": digest.hexdigest()[:16],
                                   "@FILES@": json.dumps(sorted(files))}, a.worker)

    os.makedirs(a.site, exist_ok=True)
    # What earlier builds left: a separate script or wasm.
    for old in os.listdir(a.site):
        if old.endswith(".wasm") or old.endswith(".js") and old != "sw.js":
            os.remove(os.path.join(a.site, old))
    # The worker last: it names a version whose files are all in place.
    for f in sorted(files):
        write(os.path.join(a.site, "index.html" if f == "./" else f), files[f])
    write(os.path.join(a.site, "sw.js"), worker)

if __name__ == "__main__":
    main()
