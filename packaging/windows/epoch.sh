#!/usr/bin/env bash
# Prints the one time every file and folder of the Windows downloads carries,
# in seconds since 1970: SOURCE_DATE_EPOCH, or else the project's shared rule
# (tools/source_date.sh), so one commit makes the same bytes wherever and
# whenever it is built.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tools/source_date.sh"
default_source_date_epoch "$root"
epoch=${SOURCE_DATE_EPOCH:-}
[[ -n $epoch ]] || {
  echo "epoch.sh: no time for the downloads: no git history and no debian/changelog; set SOURCE_DATE_EPOCH" >&2
  exit 1
}
[[ $epoch =~ ^[0-9]+$ ]] || { echo "epoch.sh: SOURCE_DATE_EPOCH is not a number: $epoch" >&2; exit 1; }
echo "$epoch"
