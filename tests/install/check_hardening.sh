#!/usr/bin/env bash
# The build's own game binary carries the project's hardening, as
# hardening-check sees it: PIE, stack protector, read-only relocations and
# immediate binding, and fortified functions where the build was fortified.
# The C++ runtime is a shared library, not linked in.
#   check_hardening.sh BINARY FORTIFIED(ON|OFF)
set -euo pipefail
binary=$1 fortified=$2
# shellcheck source=tests/support/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdicts.sh"
command -v hardening-check >/dev/null || fail "hardening-check not found: install devscripts"
report=$(hardening-check "$binary" || true)
echo "$report"
lines=('Position Independent Executable' 'Stack protected' 'Read-only relocations'
  'Immediate binding')
[[ $fortified == ON ]] && lines+=('Fortify Source functions')
for line in "${lines[@]}"; do
  grep -q "^ $line: yes" <<<"$report" || fail "hardening-check: $line is not yes"
done
readelf -d "$binary" | grep -q 'Shared library: \[libstdc++\.so\.6\]' ||
  fail "the C++ runtime is not linked shared"
echo "ok: $(basename "$binary") hardened (fortified: $fortified)"
