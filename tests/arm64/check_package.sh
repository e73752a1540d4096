#!/usr/bin/env bash
# Cross-builds the arm64 Debian package from debian/ as a distribution's
# cross builder does (dpkg-buildpackage -a arm64 -us -uc -b), in a copy of
# the source tree, and holds it against the amd64 package of the same tree:
# the same files with the same bytes, icons included (both drawn by the
# build machine's drawer), but for the program, which must be a stripped and
# hardened arm64 one. lintian must have nothing to say, and apt must find
# every dependency among this machine's arm64 packages. Leaves the .deb and
# its unpacked tree (OUT_DIR/root) for the tests that run the game.
#   check_package.sh SOURCE_DIR OUT_DIR AMD64_PACKAGE_DIR VERSION
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n '2,10p' "$0" >&2; exit 2; }
src=$1 out=$2 amd64_dir=$3 version=$4
# JOBS, the build's job count.
# shellcheck source=tools/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/packages.sh"

# shellcheck source=tests/support/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdicts.sh"
for tool in dpkg-buildpackage dpkg-checkbuilddeps dpkg-deb lintian hardening-check readelf file \
  apt-get aarch64-linux-gnu-g++; do
  command -v "$tool" >/dev/null || fail "$tool not found (dev.sh installs it)"
done
amd64_deb=$amd64_dir/tilvornade_${version}_amd64.deb
[[ -f $amd64_deb ]] || fail "no amd64 package to compare with: $amd64_deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tilvornade-$version
copy_sources "$src" "$tree"

(cd "$tree" && dpkg-checkbuilddeps -a arm64) || fail "dpkg-checkbuilddeps -a arm64: unmet"
# nocheck, as cross builders set it: the arm64 tests run elsewhere, under qemu.
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$JOBS nocheck" \
  dpkg-buildpackage -a arm64 -Pnocheck -us -uc -b) >"$scratch/build.log" 2>&1; then
  tail -n 60 "$scratch/build.log" >&2
  fail "dpkg-buildpackage -a arm64 failed"
fi
deb=$scratch/tilvornade_${version}_arm64.deb
[[ -f $deb ]] || fail "no tilvornade_${version}_arm64.deb: $(ls "$scratch")"

status=0
lintian -I -E --pedantic "$scratch/tilvornade_${version}_arm64.changes" >"$scratch/lintian.log" 2>&1 ||
  status=$?
if [[ $status -ne 0 ]] || grep -E '^[EWIPX]: ' "$scratch/lintian.log" >&2; then
  cat "$scratch/lintian.log" >&2
  fail "lintian has remarks on the arm64 package (exit $status)"
fi
echo "lintian: tilvornade_${version}_arm64.changes clean"

for field in Package Version Section Priority Maintainer Description; do
  [[ $(dpkg-deb -f "$deb" "$field") == "$(dpkg-deb -f "$amd64_deb" "$field")" ]] ||
    fail "$field differs from the amd64 package's"
done
[[ $(dpkg-deb -f "$deb" Architecture) == arm64 ]] || fail "Architecture: $(dpkg-deb -f "$deb" Architecture)"

# The same entries with the same modes and owners; the same bytes in each
# file but the program.
listing() { dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }'; }
diff -u <(listing "$amd64_deb") <(listing "$deb") >"$scratch/listing.diff" ||
  fail "the arm64 package's entries differ from the amd64 one's:
$(cat "$scratch/listing.diff")"
grep -q 'usr/share/icons/hicolor/.*\.png$' <(listing "$deb") || fail "no icon in the package"
dpkg-deb -x "$amd64_deb" "$scratch/amd64"
dpkg-deb -x "$deb" "$scratch/root"
program=usr/games/tilvornade
while read -r file; do
  file=${file#./}
  [[ $file == "$program" ]] && continue
  cmp -s "$scratch/amd64/$file" "$scratch/root/$file" || fail "$file differs from the amd64 package's"
done < <(cd "$scratch/root" && find . -type f)

binary=$scratch/root/$program
kind=$(file -b "$binary")
[[ $kind == *'ARM aarch64'*', stripped'* ]] || fail "$program is not a stripped arm64 program: $kind"
readelf -d "$binary" | grep -q 'Shared library: \[libstdc++\.so\.6\]' ||
  fail "the program does not use the shared C++ runtime"
hardening-check "$binary" >"$scratch/hardening" 2>/dev/null || true
for line in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
  'Read-only relocations' 'Immediate binding'; do
  grep -q "^ $line: yes" "$scratch/hardening" || fail "hardening-check: $line is not yes
$(cat "$scratch/hardening")"
done

# Installable: apt resolves every dependency for arm64 (a simulation, so
# this machine's own installation stays as it is).
apt-get install -s --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  fail "apt-get cannot install the arm64 package: $(tail -n 20 "$scratch/apt.log")"
grep -q '^Inst tilvornade:arm64 ' "$scratch/apt.log" ||
  fail "apt-get would not install tilvornade:arm64: $(tail -n 20 "$scratch/apt.log")"

rm -rf "$out"
mkdir -p "$out"
cp "$deb" "$out/"
mv "$scratch/root" "$out/root"
echo "PASS: $(basename "$deb"): the amd64 package's files, a hardened arm64 program; Depends: $(dpkg-deb -f "$deb" Depends)"
