#!/usr/bin/env bash
# The web build's first frame, second visit and key cost against the floor
# page, then Lighthouse on both pages.
#   bench/web/run.sh [SITE_DIR [ROUNDS]]    (default: build/web, 21 rounds)
# Builds the site first when SITE_DIR has none; puppeteer-core comes from
# tests/web's package-lock.json (tests/web/with_npm.sh), Lighthouse from
# this folder's package-lock.json (into build/web-lighthouse).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
site=${1:-$root/build/web}
rounds=${2:-${ROUNDS:-21}}
[[ -s $site/index.html ]] || "$root/platform/web/build.sh" --build-only --site "$site"
[[ -x /usr/bin/chromium ]] || { echo "bench/web: /usr/bin/chromium is not installed" >&2; exit 1; }
status=0
"$root/tests/web/with_npm.sh" node "$root/bench/web/bench.js" "$site" "$rounds" || status=$?

lighthouse=$root/build/web-lighthouse
mkdir -p "$lighthouse"
cp "$root/bench/web/package.json" "$root/bench/web/package-lock.json" "$lighthouse/"
cmake -DNPM="$(command -v npm)" -DDIR="$lighthouse" -P "$root/tests/web/npm_ci.cmake" >/dev/null
LIGHTHOUSE=$lighthouse/node_modules/.bin/lighthouse \
  "$root/tests/web/with_npm.sh" node "$root/bench/web/lighthouse.js" "$site" || status=$?
exit $status
