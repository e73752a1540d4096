#!/usr/bin/env bash
# Makes the two downloads of the Windows game from a built tilvornade.exe:
#   package.sh EXE ICON VERSION OUT_DIR
# OUT_DIR/tilvornade-VERSION-windows-x64.zip   the game, README.txt, LICENSE.txt
# OUT_DIR/tilvornade-VERSION-setup.exe         the per-user installer (NSIS)
# Texts get Windows line ends and README.txt a UTF-8 byte order mark, so
# every Notepad shows its Japanese labels.
set -euo pipefail
[[ $# -eq 4 ]] || { sed -n '2,5p' "$0" >&2; exit 2; }
exe=$1 icon=$2 version=$3 out=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in makensis zip; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool not found (apt-get install nsis zip)" >&2; exit 1; }
done

stage=$out/stage/Tilvornade
rm -rf "$out/stage"
mkdir -p "$stage"
cp "$exe" "$stage/tilvornade.exe"
{
  printf '\xef\xbb\xbf'
  sed -e "s/@PROJECT_VERSION@/$version/g" -e 's/$/\r/' "$here/README.txt"
} >"$stage/README.txt"
sed -e 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
# One date for every file, so the same build makes the same zip.
touch -d '2026-01-01 00:00:00 UTC' "$stage"/*

zip_file=$out/tilvornade-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$out/stage" && TZ=UTC zip -q -X -r "$zip_file" Tilvornade)

makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" \
  -DOUTFILE="$out/tilvornade-$version-setup.exe" "$here/tilvornade.nsi"
