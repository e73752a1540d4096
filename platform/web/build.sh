#!/usr/bin/env bash
# Builds the game as a static web page with Debian's em++ and serves it;
# usage() says how.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# log, JOBS and install_packages.
source "$root/tools/packages.sh"

build_only=0
site=$root/build/web
build_dir=$root/build/web-cmake
port=${PORT:-8000}
usage() {
  cat >&2 <<'EOF'
usage: platform/web/build.sh [--build-only] [--site DIR] [--build-dir DIR] [--port N]
Installs what is missing (emscripten, cmake, ninja), builds into the site
folder (default build/web: index.html, the whole game with its wasm inside,
and the manifest, icons and service worker for installing and offline play;
CMake works in --build-dir, default build/web-cmake), then,
unless --build-only, serves that folder on 127.0.0.1 (port N, or PORT, or
8000) with Python's static server and prints the address. The page also
opens straight from the folder (file://) or from any other static server.
EOF
  exit 2
}
while [[ $# -gt 0 ]]; do
  case $1 in
    --build-only) build_only=1 ;;
    --site) [[ $# -ge 2 ]] || usage; site=$2; shift ;;
    --build-dir) [[ $# -ge 2 ]] || usage; build_dir=$2; shift ;;
    --port) [[ $# -ge 2 ]] || usage; port=$2; shift ;;
    *) usage ;;
  esac
  shift
done
mkdir -p "$site" "$build_dir"
site=$(cd "$site" && pwd)

# Tools by the command they bring: a node from elsewhere (NodeSource) must not
# be replaced by Debian's, so a present command counts, whatever its package.
declare -A package_of=([em++]=emscripten [cmake]=cmake [ninja]=ninja-build [python3]=python3)
missing=()
for tool in em++ cmake ninja python3; do
  command -v "$tool" >/dev/null || missing+=("${package_of[$tool]}")
done
[[ ${#missing[@]} -eq 0 ]] || install_packages "${missing[@]}"
# Builds of one commit stamp one time: its own.
source "$root/tools/source_date.sh"
default_source_date_epoch "$root"

# Debian's em++ finds its JavaScript modules (acorn, ...) only here, and
# works from its frozen library cache: EM_CACHE must stay unset.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
unset EM_CACHE

log "web build in $build_dir"
# Flags meant for the native compiler must not reach em++.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/emscripten.cmake" -DTILVORNADE_TESTS=OFF \
  -DTILVORNADE_WEB_SITE_DIR="$site" >/dev/null
cmake --build "$build_dir" -j "$JOBS" --target tilvornade
grep -q 'id="game-code">var Module' "$site/index.html" 2>/dev/null ||
  { echo "the page in $site has no game in it" >&2; exit 1; }
bytes=$(find "$site" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }')
log "site: $site ($((bytes / 1024)) KiB)"
[[ $build_only -eq 1 ]] && exit 0

log "serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
echo "http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
