#!/usr/bin/env bash
# Runs a command with puppeteer-core on NODE_PATH, installed first (when it
# is not there yet) from this folder's package-lock.json into build/web-npm.
#   tests/web/with_npm.sh node tests/web/shot.js build/web docs/web.png
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in node npm cmake; do
  command -v "$tool" >/dev/null || { echo "with_npm: $tool is not installed" >&2; exit 1; }
done
npm_dir=$root/build/web-npm
mkdir -p "$npm_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
cmake -DNPM="$(command -v npm)" -DDIR="$npm_dir" -P "$root/tests/web/npm_ci.cmake" >/dev/null
NODE_PATH=$npm_dir/node_modules${NODE_PATH:+:$NODE_PATH} exec "$@"
