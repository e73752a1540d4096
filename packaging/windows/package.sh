#!/usr/bin/env bash
# Makes the two downloads of the Windows game from a built tilvornade.exe:
#   package.sh EXE ICON VERSION CONTROLS OUT_DIR
# CONTROLS is the controls table as plain text, made from the one source
# (game/controls.txt); it takes the place of README.txt's @CONTROLS@ line.
# OUT_DIR/tilvornade-VERSION-windows-x64.zip   the game, README.txt, LICENSE.txt
# OUT_DIR/tilvornade-VERSION-setup.exe         the per-user installer (NSIS)
# Texts get Windows line ends and README.txt a UTF-8 byte order mark, so
# every Notepad shows its Japanese labels.
set -euo pipefail
usage='usage: package.sh EXE ICON VERSION CONTROLS OUT_DIR'
[[ $# -eq 5 ]] || { echo "$usage" >&2; exit 2; }
exe=$1 icon=$2 version=$3 controls=$4 out=$5
[[ -s $controls ]] || { echo "package.sh: no controls table in $controls" >&2; exit 1; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in makensis zip; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool not found (apt-get install nsis zip)" >&2; exit 1; }
done

# One time for every file and folder of both downloads.
epoch=$("$here/epoch.sh")

stage=$out/stage/Tilvornade
rm -rf "$out/stage"
mkdir -p "$stage"
cp "$exe" "$stage/tilvornade.exe"
{
  printf '\xef\xbb\xbf'
  sed -e "s/@PROJECT_VERSION@/$version/g" -e "/^@CONTROLS@\$/{r $controls" -e 'd;}' "$here/README.txt" |
    sed -e 's/$/\r/'
} >"$stage/README.txt"
sed -e 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
# Modes of their own, not the build's umask; the folder's time too, which
# zip stores in its entry.
chmod 755 "$stage/tilvornade.exe"
chmod 644 "$stage/README.txt" "$stage/LICENSE.txt"
chmod 755 "$stage"
touch -d "@$epoch" "$stage"/* "$stage"

# Entries named in a fixed order (not the file system's), no extra fields
# (-X: no Unix owner or times beside the DOS time), the DOS time in UTC.
zip_file=$out/tilvornade-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$out/stage" && TZ=UTC zip -q -X "$zip_file" Tilvornade/ Tilvornade/tilvornade.exe \
  Tilvornade/README.txt Tilvornade/LICENSE.txt)

makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" \
  -DNAMES="$root/platform/win32/resource.h" \
  -DOUTFILE="$out/tilvornade-$version-setup.exe" "$here/tilvornade.nsi"
