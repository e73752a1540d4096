#!/usr/bin/env bash
# Installs the build as a user would into ~/.local (a home folder of its own,
# with a space in its name), and starts the INSTALLED game from its menu entry
# in a session whose PATH lacks the game's folder, as in a session that began
# before ~/.local/bin existed. The entry must carry the installed path, and
# the game show its title, play a few moves and close cleanly.
#   run_installed.sh CMAKE BUILD_DIR TV_CHECK_TITLE TV_RENDER_KEYS APP_ID GAMESDIR
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=/dev/null
source "$here/../support/xvfb.sh"
# shellcheck source=/dev/null
source "$here/../support/frames.sh"
# shellcheck source=/dev/null
source "$here/launch_entry.sh"
cmake=$1 build=$2 check_title=$3 render_keys_tool=$4 app_id=$5 gamesdir=$6

scratch=$(mktemp -d)
cleanup() {
  end_launch
  rm -rf "$scratch"
}
trap cleanup EXIT

export HOME="$scratch/Home Folder"
prefix=$HOME/.local
mkdir -p "$HOME"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install"; }
desktop=$prefix/share/applications/$app_id.desktop
[[ -f $desktop ]] || fail "no menu entry at ~/.local/share/applications"
game=$prefix/$gamesdir/tilvornade
[[ -x $game ]] || fail "no game at ~/.local/$gamesdir"
grep -qx "TryExec=$game" "$desktop" || fail "TryExec is not $game: $(grep TryExec "$desktop")"
grep -qx "Exec=\"$game\"" "$desktop" || fail "Exec is not \"$game\": $(grep '^Exec' "$desktop")"

launch_menu_entry "$desktop" "$check_title" "$render_keys_tool" /usr/bin:/bin
pass "the menu entry under ~/.local started the game with ~/.local/$gamesdir off the PATH"
