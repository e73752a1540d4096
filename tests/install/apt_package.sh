#!/usr/bin/env bash
# Installs the .deb that check_package.sh built with apt, as a user would,
# checks that the game is in the menu (a valid entry under the system's
# applications folder, in the Games category, with its icon in the theme),
# starts it from that entry in a session whose PATH lacks /usr/games and
# plays a few moves, then removes it again. Needs root; exits 77 (skipped) without.
#   apt_package.sh DEB_DIR TV_CHECK_TITLE TV_RENDER_KEYS APP_ID
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=/dev/null
source "$here/../support/xvfb.sh"
# shellcheck source=/dev/null
source "$here/../support/frames.sh"
# shellcheck source=/dev/null
source "$here/launch_entry.sh"
# shellcheck source=tests/install/built_package.sh
source "$here/built_package.sh"
deb_dir=$1 check_title=$2 render_keys_tool=$3 app_id=$4

if [[ $(id -u) -ne 0 ]]; then
  echo "not root: the apt install is left out"
  exit 77
fi
built_package "$deb_dir"
scratch=$(mktemp -d)
cleanup() {
  end_launch
  # Leave the machine as it was: a package that was installed before stays.
  if [[ $was_installed == 0 ]]; then
    apt_get purge tilvornade >"$scratch/purge.log" 2>&1 || cat "$scratch/purge.log" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

apt_get install --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log" >&2; fail "apt-get install $(basename "$deb")"; }
dpkg-query -W -f='${Status} ${Version}\n' tilvornade

desktop=/usr/share/applications/$app_id.desktop
[[ -f $desktop ]] || fail "no menu entry in /usr/share/applications"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -q '^Categories=.*\bGame;' "$desktop" || fail "the entry is not in the Games category"
if grep -q '^NoDisplay=true\|^Hidden=true' "$desktop"; then
  fail "the entry is hidden from the menu"
fi
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 24 32 48 64 128 256; do
  [[ -f /usr/share/icons/hicolor/${size}x$size/apps/$icon.png ]] ||
    fail "icon $icon is not in the theme at ${size}x$size"
done
# `man 6 tilvornade` shows the controls, unless dpkg is told to leave manual
# pages out (as minimal container images are).
if [[ -f /usr/share/man/man6/tilvornade.6.gz ]]; then
  MANWIDTH=80 man -P cat 6 tilvornade 2>/dev/null | grep -q 'F11' ||
    fail "man 6 tilvornade does not show the controls"
  # whatis and apropos read the index, which man-db's trigger may leave to
  # its daily job.
  mandb -q -f /usr/share/man/man6/tilvornade.6.gz 2>/dev/null || true
  whatis tilvornade 2>&1 | grep -q '^tilvornade (6) *- Fit ten tetrominoes' ||
    fail "whatis tilvornade: $(whatis tilvornade 2>&1)"
  apropos tetromino 2>&1 | grep -q '^tilvornade (6)' || fail "apropos tetromino finds no tilvornade"
elif ! grep -qs '^path-exclude[[:space:]=]*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  fail "the manual page was not installed"
fi

launch_menu_entry "$desktop" "$check_title" "$render_keys_tool" /usr/local/bin:/usr/bin:/bin
pass "installed with apt, in the menu, started from it with /usr/games off the PATH"
