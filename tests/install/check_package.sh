#!/usr/bin/env bash
# Builds the Debian package from debian/ as a distribution would, in a copy of
# the source tree: the binary package (-b) and the source package (-S). Then
# checks that lintian has nothing to say on either .changes, that the source
# package leaves out build folders, and inspects the .deb: control fields,
# dependencies (the C++ runtime shared), the file list against the install's,
# file modes and owners, a stripped and hardened binary, the manual page and
# the menu entry's path. Leaves the .deb in OUT_DIR for the apt check.
#   check_package.sh SOURCE_DIR OUT_DIR EXPECTED_FILES APP_ID VERSION SUMMARY
set -euo pipefail
src=$1 out=$2 expected=$3 app_id=$4 version=$5 summary=$6
# JOBS, the build's job count.
# shellcheck source=tools/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/packages.sh"

# shellcheck source=tests/support/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdicts.sh"
for tool in dpkg-buildpackage dpkg-checkbuilddeps dpkg-deb dpkg-source dh lintian \
  hardening-check readelf file tar man lexgrog; do
  command -v "$tool" >/dev/null || fail "$tool not found (dev.sh installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[[ -n ${KEEP_SCRATCH:-} ]] && trap - EXIT
tree=$scratch/tilvornade-$version
copy_sources "$src" "$tree"
# A developer's build folder where the source package must not pick it up.
mkdir -p "$tree/build/release"
echo stale >"$tree/build/release/leftover.o"

(cd "$tree" && dpkg-checkbuilddeps) || fail "dpkg-checkbuilddeps: Build-Depends incomplete"

export DEB_BUILD_OPTIONS="parallel=$JOBS"
for kind in -b -S; do
  if ! (cd "$tree" && dpkg-buildpackage -us -uc "$kind") >"$scratch/build$kind.log" 2>&1; then
    tail -n 60 "$scratch/build$kind.log" >&2
    fail "dpkg-buildpackage $kind failed"
  fi
done

# The rule tests ran at build time, and nocheck skips them.
grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$scratch/build-b.log" ||
  fail "dpkg-buildpackage -b did not run the rule tests: $(grep -E 'tests (passed|failed)' \
    "$scratch/build-b.log")"
(cd "$tree" && DEB_BUILD_OPTIONS=nocheck debian/rules override_dh_auto_test) \
  >"$scratch/nocheck.log" 2>&1 || fail "debian/rules override_dh_auto_test under nocheck failed"
[[ ! -e $tree/obj-rules-tests ]] || fail "nocheck did not skip the rule tests"

arch=$(dpkg --print-architecture)
deb=$scratch/tilvornade_${version}_$arch.deb
[[ -f $deb ]] || fail "no tilvornade_${version}_$arch.deb: $(ls "$scratch")"

# lintian: nothing at all, every remaining tag is overridden with a reason
# (an unused override shows up too).
for changes in "$scratch/tilvornade_${version}_$arch.changes" \
  "$scratch/tilvornade_${version}_source.changes"; do
  [[ -f $changes ]] || fail "no $(basename "$changes")"
  status=0
  lintian -I -E --pedantic "$changes" >"$scratch/lintian.log" 2>&1 || status=$?
  if [[ $status -ne 0 ]] || grep -E '^[EWIPX]: ' "$scratch/lintian.log" >&2; then
    cat "$scratch/lintian.log" >&2
    fail "lintian has remarks on $(basename "$changes") (exit $status)"
  fi
  echo "lintian: $(basename "$changes") clean"
done

# The source package: the tree's files, no build folder.
dsc=$scratch/tilvornade_$version.dsc
[[ -f $dsc ]] || fail "no $(basename "$dsc")"
tarball=$(sed -n 's/^ [0-9a-f]\{40,\} [0-9]* \(tilvornade_.*\.tar\.[a-z]*\)$/\1/p' "$dsc" | head -n 1)
[[ -n $tarball && -f $scratch/$tarball ]] || fail "the .dsc names no tarball"
tar -tf "$scratch/$tarball" >"$scratch/source.list"
if grep -E '(^|/)build/' "$scratch/source.list" >&2; then
  fail "the source package holds build folders"
fi
grep -qx 'tilvornade/debian/rules' "$scratch/source.list" ||
  grep -qx "tilvornade-$version/debian/rules" "$scratch/source.list" ||
  fail "the source package lacks debian/rules"

field() { dpkg-deb -f "$deb" "$1"; }
for pair in Package=tilvornade "Version=$version" Section=games Priority=optional \
  "Architecture=$arch"; do
  got=$(field "${pair%%=*}")
  [[ $got == "${pair#*=}" ]] || fail "${pair%%=*}: '$got', expected '${pair#*=}'"
done
# A name and an address, whoever distributes it.
[[ $(field Maintainer) =~ ^[^\<\>]*[^\<\>\ ]\ \<[^@\<\>\ ]+@[^@\<\>\ ]+\.[^@\<\>\ .]+\>$ ]] ||
  fail "Maintainer '$(field Maintainer)' is not a name with an address, as Name <user@example.org>"
[[ $(field Description) == *"5 by 8"*$'\n'*"five cells wide"* ]] ||
  fail "Description needs a summary line and a long description"
depends=$(field Depends)
# The C++ runtime shared, so that its security updates reach the game.
names=" $(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | tr -s ' ') "
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libx11-6 fonts-ipafont-gothic \
  libc6 libstdc++6 libgcc-s1; do
  [[ $names == *" $needed "* ]] || fail "Depends lacks $needed: $depends"
done

# The files: the install's list under /usr, with the manual page compressed
# and the licence as Debian's copyright file beside the changelog.
dpkg-deb -c "$deb" >"$scratch/listing"
: >"$scratch/files"
while read -r mode owner _ _ _ path _; do
  [[ $owner == root/root ]] || fail "$path belongs to $owner"
  path=${path#./}
  case $mode in
    d*) continue ;;
    -*) ;;
    *) fail "unexpected non-regular entry: $path" ;;
  esac
  want=-rw-r--r--
  [[ $path == usr/games/tilvornade ]] && want=-rwxr-xr-x
  [[ $mode == "$want" ]] || fail "$path has mode $mode, expected $want"
  echo "$path" >>"$scratch/files"
done <"$scratch/listing"
sed -e "s/@GAMESDIR@/games/; s/@APP_ID@/$app_id/" -e 's|^|usr/|' \
  -e 's|^usr/share/man/man6/tilvornade.6$|&.gz|' \
  -e '\|^usr/share/doc/tilvornade/LICENSE$|d' "$expected" >"$scratch/want"
printf '%s\n' usr/share/doc/tilvornade/copyright usr/share/doc/tilvornade/changelog.gz \
  >>"$scratch/want"
sort -o "$scratch/want" "$scratch/want"
sort -o "$scratch/files" "$scratch/files"
diff -u "$scratch/want" "$scratch/files" >&2 || fail "the package's files differ from the list"

dpkg-deb -x "$deb" "$scratch/root"
binary=$scratch/root/usr/games/tilvornade
[[ $(file -b "$binary") == *ELF*", stripped"* ]] || fail "not a stripped ELF program"
readelf -d "$binary" | grep -q 'Shared library: \[libstdc++\.so\.6\]' ||
  fail "the binary does not use the shared C++ runtime"
if readelf -d "$binary" | grep -q 'RUNPATH\|RPATH'; then
  fail "the binary carries a run path"
fi
hardening-check "$binary" >"$scratch/hardening" || true
cat "$scratch/hardening"
for line in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
  'Read-only relocations' 'Immediate binding'; do
  grep -q "^ $line: yes" "$scratch/hardening" || fail "hardening-check: $line is not yes"
done
cmp -s "$src/debian/copyright" "$scratch/root/usr/share/doc/tilvornade/copyright" ||
  fail "the packaged copyright file is not debian/copyright"
MANWIDTH=80 man -l -P cat "$scratch/root/usr/share/man/man6/tilvornade.6.gz" >"$scratch/manual.txt" \
  2>"$scratch/manual.err" || fail "man cannot show the manual page: $(cat "$scratch/manual.err")"
for section in NAME SYNOPSIS CONTROLS QUITTING 'EXIT STATUS' ENVIRONMENT FILES BUGS; do
  grep -q "^$section\$" "$scratch/manual.txt" || fail "the manual page has no $section section"
done
grep -q 'F11' "$scratch/manual.txt" || fail "the manual page does not show the controls"
# What whatis and apropos find: the NAME line's summary, the desktop entry's.
named=$(lexgrog "$scratch/root/usr/share/man/man6/tilvornade.6.gz" 2>&1) || true
[[ $named == *": \"tilvornade - $summary\"" ]] ||
  fail "lexgrog reads the manual page's name as $named, not \"tilvornade - $summary\""
desktop=$scratch/root/usr/share/applications/$app_id.desktop
for key in Exec TryExec; do
  grep -qx "$key=/usr/games/tilvornade" "$desktop" ||
    fail "the menu entry's $key is not /usr/games/tilvornade: $(grep "^$key=" "$desktop")"
done

mkdir -p "$out"
rm -f "$out"/*.deb
cp "$deb" "$out/"
echo "$(basename "$deb"): Depends: $depends"
