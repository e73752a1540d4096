#!/usr/bin/env bash
# Makes the two downloads of the Windows game from a built tilvornade.exe:
#   package.sh NAME EXE ICON PICTURE VERSION CONTROLS OUT_DIR
# NAME is the game's name (view/facts.txt): the folder, the installer's
# product and README.txt's @GAME_NAME@.
# PICTURE is the installer's Welcome and Finish picture, a BMP kept in
# packaging/artwork.
# CONTROLS is the controls table as plain text, made from the one source
# (game/controls.txt); it takes the place of README.txt's @CONTROLS@ line.
# OUT_DIR/tilvornade-VERSION-windows-x64.zip   the game, README.txt, LICENSE.txt
# OUT_DIR/tilvornade-VERSION-setup.exe         the per-user installer (NSIS)
# Texts get Windows line ends and README.txt a UTF-8 byte order mark, so
# every Notepad shows its Japanese labels.
set -euo pipefail
usage='usage: package.sh NAME EXE ICON PICTURE VERSION CONTROLS OUT_DIR'
[[ $# -eq 7 ]] || { echo "$usage" >&2; exit 2; }
name=$1 exe=$2 icon=$3 picture=$4 version=$5 controls=$6 out=$7
[[ $name =~ ^[A-Za-z0-9][A-Za-z0-9._-]*$ ]] || { echo "package.sh: the name '$name' cannot name a folder" >&2; exit 1; }
[[ -s $controls ]] || { echo "package.sh: no controls table in $controls" >&2; exit 1; }
[[ -s $picture ]] || { echo "package.sh: no installer picture in $picture" >&2; exit 1; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in makensis zip; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool not found (apt-get install nsis zip)" >&2; exit 1; }
done

# One time for every file and folder of both downloads.
epoch=$("$here/epoch.sh")

stage=$out/stage/$name
rm -rf "$out/stage"
mkdir -p "$stage"
cp "$exe" "$stage/tilvornade.exe"
{
  printf '\xef\xbb\xbf'
  sed -e "s/@PROJECT_VERSION@/$version/g" -e "s/@GAME_NAME@/$name/g" -e "/^@CONTROLS@\$/{r $controls" -e 'd;}' "$here/README.txt" |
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
(cd "$out/stage" && TZ=UTC zip -q -X "$zip_file" "$name/" "$name/tilvornade.exe" \
  "$name/README.txt" "$name/LICENSE.txt")

# The installer's own inputs: the licence with each paragraph on one line,
# so that the licence page wraps it to its own width and font, and what the
# installed files take.
work=$out/installer
rm -rf "$work"
mkdir -p "$work"
awk '{ sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "") }
  $0 != "" { paragraph = paragraph == "" ? $0 : paragraph " " $0; next }
  { if (paragraph != "") print paragraph; paragraph = ""; print "" }
  END { if (paragraph != "") print paragraph }' "$root/LICENSE" | sed -e 's/$/\r/' >"$work/licence.txt"
files_bytes=$(stat -c %s "$stage/tilvornade.exe" "$stage/README.txt" "$stage/LICENSE.txt" |
  awk '{ n += $1 } END { print n }')

# run_makensis NAME INSTALLED_KIB: the installer into $work/NAME.exe, a copy of
# its uninstaller into $work/NAME-uninstall.exe.
run_makensis() {
  makensis -V2 -NOCD -DPRODUCT="$name" -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" \
    -DNAMES="$root/platform/win32/resource.h" -DLICENCE="$work/licence.txt" -DPICTURE="$picture" \
    -DINSTALLED_KIB="$2" -DUNINSTALLER_COPY="$work/$1-uninstall.exe" -DOUTFILE="$work/$1.exe" \
    "$here/tilvornade.nsi"
}
# The uninstaller is the same whatever size the installer shows: a first
# run measures it, the second shows the sum, in KiB rounded up.
run_makensis measure 0
uninstaller_bytes=$(stat -c %s "$work/measure-uninstall.exe")
installed_kib=$(((files_bytes + uninstaller_bytes + 1023) / 1024))
run_makensis final "$installed_kib"
cmp -s "$work/measure-uninstall.exe" "$work/final-uninstall.exe" || {
  echo "package.sh: the uninstaller changed with the size the installer shows" >&2
  exit 1
}
mv "$work/final.exe" "$out/tilvornade-$version-setup.exe"
rm "$work/measure.exe"
