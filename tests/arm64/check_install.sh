#!/usr/bin/env bash
# A cross build installs what a native build installs: both are installed
# into scratch folders under /usr, and the file lists must be equal, every
# file but the program byte for byte the same (the icons come from the build
# machine's own drawer in both), and the program an arm64 one.
#   check_install.sh CMAKE NATIVE_BUILD_DIR ARM64_BUILD_DIR GAMESDIR
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n '2,7p' "$0" >&2; exit 2; }
cmake=$1 gamesdir=$4
declare -A build_dir=([native]=$2 [arm64]=$3)
# shellcheck source=tests/support/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/verdicts.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for side in native arm64; do
  DESTDIR=$scratch/$side "$cmake" --install "${build_dir[$side]}" --prefix /usr \
    >"$scratch/$side.log" 2>&1 ||
    fail "cmake --install ${build_dir[$side]}: $(cat "$scratch/$side.log")"
  (cd "$scratch/$side" && find . -type f | sort) >"$scratch/$side.files"
done
diff -u "$scratch/native.files" "$scratch/arm64.files" >"$scratch/files.diff" ||
  fail "the arm64 install differs from the native one:
$(cat "$scratch/files.diff")"
grep -q '/icons/hicolor/.*\.png$' "$scratch/arm64.files" || fail "no icon installed"

program=./usr/$gamesdir/tilvornade
grep -qxF "$program" "$scratch/arm64.files" || fail "no $program installed"
while read -r file; do
  [[ $file == "$program" ]] && continue
  cmp -s "$scratch/native/$file" "$scratch/arm64/$file" || fail "$file differs from the native one"
done <"$scratch/arm64.files"
kind=$(file -b "$scratch/arm64/$program")
[[ $kind == *'ARM aarch64'* ]] || fail "$program is not an arm64 program: $kind"

echo "PASS: the arm64 build installs the same $(wc -l <"$scratch/arm64.files") files as the native one, $program for arm64"
