#!/usr/bin/env bash
# The game binary in a real X window on a private Xvfb display (no window
# manager). Every picture taken from the X server is compared pixel for pixel
# with the frame tv_render_keys draws, without a window, for the same keys.
#   run.sh GAME RENDER_KEYS SEND_CLOSE [ARTIFACT_DIR]
# GAME is the tilvornade binary, RENDER_KEYS tv_render_keys, SEND_CLOSE
# tv_e2e_send_close. With ARTIFACT_DIR, a picture of the window in play is
# kept there, and on a failure the expected and the actual picture.
set -euo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=tests/support/frames.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"

arguments 3 4 $#
game=$1 render_keys=$2 send_close=$3 artifacts=${4:-}
need_programs Xvfb xdotool xwininfo xprop xmodmap xset xmessage import convert setsid timeout cmp
for bin in "$game" "$render_keys" "$send_close"; do
  [[ -x $bin ]] || { echo "FAIL: $bin is not an executable" >&2; exit 1; }
done
if [[ -n $artifacts ]]; then
  mkdir -p "$artifacts"
  rm -f "$artifacts"/*-expected.png "$artifacts"/*-actual.png
fi

read_facts

scratch=$(mktemp -d)
stop_on_exit cover_pid game_pid xvfb_pid

# ---- Start-up without a usable display -------------------------------------

# check_no_display WHAT TEXT ENV-ARGS...: the game must end by itself,
# non-zero, with a message on standard error that contains TEXT.
check_no_display() {
  local what=$1 text=$2 status=0
  shift 2
  timeout 60 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$game" \
    >"$scratch/nodisplay.out" 2>"$scratch/nodisplay.err" </dev/null || status=$?
  [[ $status -ne 124 ]] || fail "$what: the game did not end within 60 s"
  [[ $status -ne 0 ]] || fail "$what: the game ended with exit code 0"
  grep -qF -- "$text" "$scratch/nodisplay.err" ||
    fail "$what: no message with \"$text\" on stderr (got: $(cat "$scratch/nodisplay.err"))"
  ! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$scratch/nodisplay.err" ||
    fail "$what: sanitizer report: $(cat "$scratch/nodisplay.err")"
  pass "$what: exit code $status, stderr: $(grep -F -- "$text" "$scratch/nodisplay.err" | head -n 1)"
}
check_no_display "start without DISPLAY" "DISPLAY" -u DISPLAY

# ---- A display of our own --------------------------------------------------

# Xvfb picks a free display number itself and says which once it serves it.
private_display 1280x1024x24
display=$DISPLAY
pass "Xvfb on $display"

# A display that answers but has no such screen: SDL cannot start on it.
check_no_display "start on the missing screen $display.7" "$display.7" DISPLAY="$display.7"

# Known keyboard settings: NumLock off, a quick auto-repeat.
if numlock on; then xdotool key Num_Lock; fi
numlock off || fail "cannot turn NumLock off"
xset r on
xset r rate 250 30

# ---- The window ------------------------------------------------------------

# The game decides its scale from the desktop's settings; keep those out.
setsid env -u GDK_SCALE -u QT_SCALE_FACTOR -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
  "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$game_name\$" | head -n 1) || true
[[ -n $window ]] || fail "no visible window named $game_name within 30 s"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
window_pid=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
[[ $window_pid == "$game_pid" ]] || fail "the window belongs to process '$window_pid', not $game_pid"

name=$(xprop -id "$window" WM_NAME)
[[ $name == "WM_NAME(STRING) = \"$game_name\"" ]] || fail "WM_NAME: $name"
net_name=$(xprop -id "$window" _NET_WM_NAME)
[[ $net_name == "_NET_WM_NAME(UTF8_STRING) = \"$game_name\"" ]] || fail "_NET_WM_NAME: $net_name"
pass "caption $game_name"

# No window manager runs, so the window stands exactly where it asked to be.
info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[[ $(field Width) == "$width" && $(field Height) == "$height" ]] ||
  fail "client area is $(field Width)x$(field Height), not ${width}x$height"
[[ $(field 'Absolute upper-left X') == "$left" && $(field 'Absolute upper-left Y') == "$top" ]] ||
  fail "window at ($(field 'Absolute upper-left X'), $(field 'Absolute upper-left Y')), not ($left, $top)"
pass "client area ${width}x$height at ($left, $top)"

# Not resizable: the size hints pin the minimum and the maximum to the size.
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
if ! grep -q "program specified minimum size: $width by $height" <<<"$hints" ||
  ! grep -q "program specified maximum size: $width by $height" <<<"$hints"; then
  fail "size hints do not fix the size: $hints"
fi
pass "size hints fix the window at ${width}x$height"

icon=$(xprop -id "$window" _NET_WM_ICON | head -n 1)
[[ $icon == *'Icon (32 x 32)'* ]] || fail "no 32x32 window icon: $icon"
pass "window icon set"

# Frames go through the window's own surface: no GL library in the process.
gl=$(awk '{print $6}' "/proc/$game_pid/maps" |
  grep -E '/lib(GL|EGL|OpenGL)[A-Za-z0-9_]*\.so|_dri\.so|libgallium' | sort -u) || true
[[ -z $gl ]] || fail "GL libraries loaded: $gl"
pass "no GL library loaded"

# ---- Keys one by one -------------------------------------------------------

expect_frame "title"
keep_picture "window-title"

xdotool windowfocus --sync "$window"

after_step() {
  case $1 in
    put-down) keep_picture "window-in-play" ;;
    numlock-keypad-0-title) numlock on || fail "NumLock did not come on" ;;
  esac
}
# The keypad arrows with NumLock off are arrows; the keypad 0 with NumLock
# on is keypad 0.
play_steps play
play_steps store-and-numlock

# ---- A flood of keys -------------------------------------------------------

# 400 keys with no delay (make_flood tells which).
make_flood
send_keys 0 "${flood[@]}"
expect_frame "flood-of-${#flood[@]}-keys"
keep_picture "window-after-flood"

# ---- Auto-repeat -----------------------------------------------------------

expect_auto_repeat

# ---- Covered and uncovered -------------------------------------------------

expect_repaint_after_cover

xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
expect_frame "unmapped-and-mapped"
# The exposes ran no game logic: the next key acts on the state as it was.
xdotool windowfocus --sync "$window"
step "key-after-exposes" "Up=38"

# ---- Closing ---------------------------------------------------------------

"$send_close" "$window" || fail "could not ask the window to close"
wait_exit "$game_pid" 10 || fail "the game did not end within 10 s of the close request"
pid=$game_pid
game_pid=''
[[ $status == 0 ]] || fail "the game ended with exit code $status after the close request"
! xwininfo -id "$window" >/dev/null 2>&1 || fail "the window is still there after the game ended"
! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$scratch/game.log" ||
  fail "sanitizer report from the game"
pass "close request: the game (pid $pid) ended with exit code 0"
