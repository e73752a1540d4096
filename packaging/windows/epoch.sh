#!/usr/bin/env bash
# Prints the one time every file and folder of the Windows downloads carries,
# in seconds since 1970: SOURCE_DATE_EPOCH, or else the last commit's time,
# or, in a tree without git history, a fixed day. So one commit makes the
# same bytes wherever and whenever it is built.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
epoch=${SOURCE_DATE_EPOCH:-}
if [[ -z $epoch ]]; then
  epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)
fi
[[ -n $epoch ]] || epoch=$(TZ=UTC date -d '2026-01-01 00:00:00' +%s)
[[ $epoch =~ ^[0-9]+$ ]] || { echo "epoch.sh: SOURCE_DATE_EPOCH is not a number: $epoch" >&2; exit 1; }
echo "$epoch"
