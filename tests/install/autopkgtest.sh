#!/usr/bin/env bash
# Runs the package's autopkgtest (debian/tests) on the .deb that
# check_package.sh built, with autopkgtest's null runner, as a sponsor would:
# it installs the package onto this machine, runs apt-get update, and runs
# the tests there. The package goes again afterwards, unless it was installed
# before. Needs root; exits 77 (skipped) without.
#   autopkgtest.sh SOURCE_DIR DEB_DIR
set -euo pipefail
src=$1 deb_dir=$2
# shellcheck source=tools/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/packages.sh"

# shellcheck source=tests/support/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdicts.sh"
# shellcheck source=tests/install/built_package.sh
source "$(dirname "${BASH_SOURCE[0]}")/built_package.sh"
if [[ $(id -u) -ne 0 ]]; then
  echo "not root: the autopkgtest is left out"
  exit 77
fi
command -v autopkgtest >/dev/null || fail "autopkgtest not found (dev.sh installs it)"
built_package "$deb_dir"
scratch=$(mktemp -d)
cleanup() {
  # The package, and the one autopkgtest makes to pull in the test's
  # dependencies, should it be left behind.
  local left=()
  [[ $was_installed == 0 ]] && left+=(tilvornade)
  dpkg-query -W -f='${Status}' autopkgtest-satdep 2>/dev/null | grep -q 'installed' &&
    left+=(autopkgtest-satdep)
  if ((${#left[@]})); then
    apt_get purge "${left[@]}" >"$scratch/purge.log" 2>&1 || cat "$scratch/purge.log" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

copy_sources "$src" "$scratch/tree"
status=0
autopkgtest --output-dir "$scratch/out" "$deb" "$scratch/tree" -- null >"$scratch/run.log" 2>&1 ||
  status=$?
cat "$scratch/out/summary" 2>/dev/null || true
if [[ $status -ne 0 ]]; then
  tail -n 40 "$scratch/run.log" >&2
  fail "autopkgtest exited with $status"
fi
grep -Eq '^starts +PASS' "$scratch/out/summary" || fail "the test 'starts' did not pass"
echo "PASS: the installed game starts, shows its window and ends with 0 on SIGTERM"
