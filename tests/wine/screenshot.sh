#!/usr/bin/env bash
# A picture of the Windows game in play under Wine, window frame included,
# for the README: Wine's own desktop (which draws the caption) on a private
# Xvfb display, the Japanese font mapped as on Japanese Windows.
#   screenshot.sh WINDOWS_BUILD OUT.png [WORK_DIR]
# WINDOWS_BUILD is the cross build (platform/win32/build.sh); the Wine
# prefix is made in WORK_DIR (default WINDOWS_BUILD) and removed afterwards.
set -Eeuo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
arguments 2 3 $#
windows=$(absolute "$1") out=$(absolute "$2") work=$(absolute "${3:-$1}")
game=$windows/app/tilvornade.exe

start_wine_run wine-shot xvfb_pid
private_display 1280x1024x24
make_prefix >/dev/null
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f \
  >/dev/null
# The caption buttons are glyphs of Wine's Marlett; fonts-wine has it, but
# Wine looks for it among the prefix's fonts.
if [[ -f /usr/share/wine/fonts/marlett.ttf ]]; then
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
timeout 60 wineserver -w || true

setsid wine explorer /desktop=Tilvornade,700x640 "$game" >/dev/null 2>&1 </dev/null &
desktop=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tilvornade - Wine desktop$' |
  head -n 1) || true
[[ -n $desktop ]] || fail "no Wine desktop"
# Inside Wine's desktop the game's window is an X window of its own too,
# frame included.
game_window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tilvornade$' | head -n 1) ||
  true
[[ -n $game_window ]] || fail "no game window"
info=$(xwininfo -id "$game_window")
value() { sed -n "s/^ *$1: *//p" <<<"$info"; }
left=$(value 'Absolute upper-left X') top=$(value 'Absolute upper-left Y')
width=$(value Width) height=$(value Height)
# A click on the caption gives the game the keyboard; then a game in play:
# an I piece put down, and the hand holding an L.
xdotool mousemove $((left + 150)) $((top + 10)) click 1
sleep 0.5
for key in Return z Return Right Return Down Down Return z z Return x Return Down z Return Left; do
  xdotool key "$key"
  sleep 0.2
done
sleep 0.5
margin=8
import -window "$desktop" \
  -crop "$((width + 2 * margin))x$((height + 2 * margin))+$((left - margin))+$((top - margin))" \
  +repage "png:$out"
echo "$out"
