#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, starts the INSTALLED game the way
# the menu entry does (its Exec name looked up on PATH) on a private Xvfb
# display, and checks that its window appears with the title screen, carries
# the menu entry's window class, and closes cleanly on SIGTERM.
#   run_installed.sh CMAKE BUILD_DIR TV_CHECK_TITLE APP_ID GAMESDIR
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cmake=$1 build=$2 check_title=$3 app_id=$4 gamesdir=$5

for tool in Xvfb xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "$tool not found" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid='' game_pid=''
cleanup() {
  local pid
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install"; }
prefix=$scratch/root/usr
desktop=$prefix/share/applications/$app_id.desktop
exec_name=$(sed -n 's/^Exec=//p' "$desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $exec_name && -n $wm_class ]] || fail "menu entry lacks Exec or StartupWMClass"

# As the desktop would: the games folder on PATH, the entry's Exec run from it.
game=$(PATH=$prefix/$gamesdir:$PATH command -v "$exec_name") || fail "$exec_name not on PATH"
[[ $game == "$prefix/$gamesdir/tilvornade" ]] || fail "Exec=$exec_name finds $game"

# A display of our own: Xvfb picks a free number and says which once it
# serves it.
start_private_xvfb "$scratch" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset || true
xvfb_pid=$XVFB_PID
display=$XVFB_DISPLAY
[[ -n $display ]] || fail "Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"

# The game decides its scale from the desktop's settings; keep those out.
env -u GDK_SCALE -u WAYLAND_DISPLAY DISPLAY="$display" SDL_VIDEODRIVER=x11 \
  "$game" >"$scratch/game.log" 2>&1 &
game_pid=$!

window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Tilvornade$' |
  head -n 1) || true
[[ -n $window ]] || fail "no visible window named Tilvornade within 20 s"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"

info=$(DISPLAY=$display xwininfo -id "$window")
width=$(sed -n 's/^ *Width: *//p' <<<"$info")
height=$(sed -n 's/^ *Height: *//p' <<<"$info")
[[ $width == 360 && $height == 396 ]] || fail "window is ${width}x$height, not 360x396"

class=$(DISPLAY=$display xprop -id "$window" WM_CLASS)
[[ $class == *"\"$wm_class\""* ]] || fail "window class $class does not match StartupWMClass=$wm_class"

# The first frame may take a moment to reach the screen.
shown=0
for ((i = 0; i < 50; i++)); do
  if DISPLAY=$display import -window "$window" -depth 8 "ppm:$scratch/shot.ppm" 2>"$scratch/import.log" &&
    "$check_title" "$scratch/shot.ppm" >"$scratch/check.log" 2>&1; then
    shown=1
    break
  fi
  sleep 0.2
done
cat "$scratch/check.log"
[[ $shown == 1 ]] || { cat "$scratch/import.log" >&2; fail "the title screen is not shown"; }

# SIGTERM reaches SDL as a quit request: the game must end by itself, with 0.
kill -TERM "$game_pid"
status=''
for ((i = 0; i < 50; i++)); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
pid=$game_pid
game_pid=''
[[ -n $status ]] || { kill -KILL "$pid"; fail "the game did not end within 5 s of SIGTERM"; }
[[ $status == 0 ]] || fail "the game ended with status $status after SIGTERM"
echo "installed game $exec_name showed the title on $display and closed cleanly"
