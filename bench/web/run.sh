#!/usr/bin/env bash
# The web build's first frame and key cost against the floor page.
#   bench/web/run.sh [SITE_DIR [ROUNDS]]    (default: build/web, 21 rounds)
# Builds the site first when SITE_DIR has none; puppeteer-core comes from
# tests/web's package-lock.json (tests/web/with_npm.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
site=${1:-$root/build/web}
rounds=${2:-${ROUNDS:-21}}
[[ -s $site/index.html ]] || "$root/platform/web/build.sh" --build-only --site "$site"
[[ -x /usr/bin/chromium ]] || { echo "bench/web: /usr/bin/chromium is not installed" >&2; exit 1; }
exec "$root/tests/web/with_npm.sh" node "$root/bench/web/bench.js" "$site" "$rounds"
