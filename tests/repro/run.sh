#!/usr/bin/env bash
# Builds every artefact a second time and compares it byte for byte with the
# first build, which the other suites have made already. The second build
# runs in a copy of the tree in a folder of another path length, a day later
# by the clock its programs see (faketime), so neither the path nor the time
# of a build may reach what it makes.
#   run.sh SOURCE_DIR WORK_DIR KIND=FIRST...
# KIND and the first build to compare with:
#   deb-amd64=DIR  DIR/tilvornade_*_amd64.deb   (dpkg-buildpackage -b)
#   deb-arm64=DIR  DIR/tilvornade_*_arm64.deb   (dpkg-buildpackage -a arm64 -b)
#   windows=DIR    the Windows build folder: the exe, the zip, the installer
#   web=DIR        the web site folder, every file in it
# On a difference it names the file and shows diffoscope's view of it, which
# starts at the first member that differs; the second build stays in WORK_DIR.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# JOBS and copy_sources.
# shellcheck source=tools/packages.sh
source "$root/tools/packages.sh"
[[ $# -ge 3 ]] || { sed -n '2,15p' "$0" >&2; exit 2; }
src=$1 work=$2
shift 2

# shellcheck source=tests/support/verdicts.sh
source "$root/tests/support/verdicts.sh"
for tool in faketime diffoscope cmp tar; do
  command -v "$tool" >/dev/null || fail "$tool not found (dev.sh installs it)"
done

version=$(sed -n 's/^project(tilvornade VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ -n $version ]] || fail "no project version in $src/CMakeLists.txt"

rm -rf "$work"
# Longer than any first build's folder: $work itself, and the package
# builds' temporary folders.
copy=$work/second-build-in-a-folder-of-another-length/tilvornade-$version
# The same files as the first builds saw.
copy_sources "$src" "$copy"

# The time the first builds stamped. The packages take SOURCE_DATE_EPOCH or
# else debian/changelog's date, which the copy has too; the front ends'
# build scripts take it or else the last commit's time, which the copy,
# without history, is given here.
# shellcheck source=/dev/null
source "$root/tools/source_date.sh"
front_end_time=()
epoch=$(default_source_date_epoch "$src" && echo "${SOURCE_DATE_EPOCH:-}")
[[ -z $epoch ]] || front_end_time=(SOURCE_DATE_EPOCH="$epoch")

# The second builds, side by side, each in a tree of its own (dpkg-buildpackage
# cleans and writes beside its tree), a day ahead of the real clock, sharing
# JOBS (tools/packages.sh) between them.
per_build=$(((JOBS + 1) / 2))
# The clock only: with faked file times too, the installer would store the
# shifted times of its files, which no real later build sees.
later=(env NO_FAKE_STAT=1 faketime -f +1d)
pids=() names=()
start() {  # start NAME COMMAND...: runs in the background, log in $work/NAME.log
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
}
tree_for() {  # tree_for NAME: a copy of the copy, for a build that writes beside its tree
  local tree=$work/$1/second-build-in-a-folder-of-another-length/tilvornade-$version
  mkdir -p "$tree"
  (cd "$copy" && tar -cf - .) | tar -xf - -C "$tree"
  echo "$tree"
}

declare -A first=() second=()
for pair in "$@"; do
  kind=${pair%%=*} dir=${pair#*=}
  [[ $kind != "$pair" && -n $dir ]] || fail "not KIND=DIR: $pair"
  first[$kind]=$dir
  case $kind in
    deb-amd64)
      tree=$(tree_for "$kind")
      second[$kind]=$(dirname "$tree")
      start "$kind" env -C "$tree" DEB_BUILD_OPTIONS="parallel=$per_build nocheck" \
        "${later[@]}" dpkg-buildpackage -us -uc -b
      ;;
    deb-arm64)
      tree=$(tree_for "$kind")
      second[$kind]=$(dirname "$tree")
      start "$kind" env -C "$tree" DEB_BUILD_OPTIONS="parallel=$per_build nocheck" \
        "${later[@]}" dpkg-buildpackage -a arm64 -us -uc -b
      ;;
    windows)
      second[$kind]=$copy/build/windows
      start "$kind" env JOBS="$per_build" "${front_end_time[@]}" \
        "${later[@]}" "$copy/platform/win32/build.sh" --no-install "${second[$kind]}"
      ;;
    web)
      second[$kind]=$copy/build/web
      start "$kind" env JOBS="$per_build" "${front_end_time[@]}" "${later[@]}" \
        "$copy/platform/web/build.sh" --build-only \
        --site "${second[$kind]}" --build-dir "$copy/build/web-cmake"
      ;;
    *) fail "unknown kind: $kind" ;;
  esac
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "--- the second ${names[$i]} build failed; the end of its log:" >&2
    tail -n 40 "$work/${names[$i]}.log" >&2
    failed=1
  fi
done
[[ $failed -eq 0 ]] || fail "a second build failed"

# The files of each kind, relative to its folder.
files_of() {  # files_of KIND DIR
  case $1 in
    deb-amd64) (cd "$2" && ls tilvornade_*_amd64.deb) ;;
    deb-arm64) (cd "$2" && ls tilvornade_*_arm64.deb) ;;
    windows)
      echo app/tilvornade.exe
      (cd "$2" && ls packaging/windows/tilvornade-*-windows-x64.zip packaging/windows/tilvornade-*-setup.exe)
      ;;
    web) (cd "$2" && find . -type f | sed 's|^\./||' | sort) ;;
  esac
}

differ=0 compared=0
for kind in "${!first[@]}"; do
  a=$(files_of "$kind" "${first[$kind]}") || fail "$kind: the first build's files are missing in ${first[$kind]}"
  b=$(files_of "$kind" "${second[$kind]}") || fail "$kind: the second build made no files"
  [[ $a == "$b" ]] || fail "$kind: the builds made different files:
first:  $(tr '\n' ' ' <<<"$a")
second: $(tr '\n' ' ' <<<"$b")"
  while read -r file; do
    [[ -n $file ]] || continue
    compared=$((compared + 1))
    if cmp -s "${first[$kind]}/$file" "${second[$kind]}/$file"; then
      echo "same: $kind $file ($(stat -c %s "${first[$kind]}/$file") bytes)"
      continue
    fi
    differ=1
    echo "DIFFERS: $kind $file" >&2
    timeout 300 diffoscope --no-progress --text - --max-text-report-size 20000 \
      "${first[$kind]}/$file" "${second[$kind]}/$file" 2>/dev/null | head -n 60 >&2 || true
  done <<<"$a"
done
[[ $differ -eq 0 ]] || fail "the second build differs (it stays in $work)"
rm -rf "$work"
echo "PASS: $compared files byte for byte the same in two builds (${!first[*]})"
