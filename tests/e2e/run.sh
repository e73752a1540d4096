#!/usr/bin/env bash
# The game binary in a real X window on a private Xvfb display (no window
# manager). Every picture taken from the X server is compared pixel for pixel
# with the frame tv_render_keys draws, without a window, for the same keys.
#   run.sh GAME RENDER_KEYS SEND_CLOSE [ARTIFACT_DIR]
# GAME is the tilvornade binary, RENDER_KEYS tv_render_keys, SEND_CLOSE
# tv_e2e_send_close. With ARTIFACT_DIR, a picture of the window in play is
# kept there, and on a failure the expected and the actual picture.
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

if [[ $# -lt 3 || $# -gt 4 ]]; then
  sed -n '2,8p' "$0" >&2
  exit 2
fi
game=$1 render_keys=$2 send_close=$3 artifacts=${4:-}
for tool in Xvfb xdotool xwininfo xprop xmodmap xset xmessage import setsid timeout cmp; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool not found" >&2; exit 1; }
done
for bin in "$game" "$render_keys" "$send_close"; do
  [[ -x $bin ]] || { echo "FAIL: $bin is not an executable" >&2; exit 1; }
done
if [[ -n $artifacts ]]; then
  mkdir -p "$artifacts"
  rm -f "$artifacts"/*-expected.png "$artifacts"/*-actual.png
fi

readonly width=360 height=396 left=268 top=175
readonly frame_bytes=$((width * height * 3))

scratch=$(mktemp -d)
xvfb_pid='' game_pid='' cover_pid=''
cleanup() {
  stop_group "$cover_pid"
  stop_group "$game_pid"
  stop_group "$xvfb_pid"
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM


# ---- Start-up without a usable display -------------------------------------

# check_no_display WHAT WORDS ENV-ARGS...: the game must end by itself,
# non-zero, with a message on standard error that contains WORDS.
check_no_display() {
  local what=$1 words=$2 status=0
  shift 2
  timeout 60 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$game" \
    >"$scratch/nodisplay.out" 2>"$scratch/nodisplay.err" </dev/null || status=$?
  [[ $status -ne 124 ]] || fail "$what: the game did not end within 60 s"
  [[ $status -ne 0 ]] || fail "$what: the game ended with exit code 0"
  grep -qF -- "$words" "$scratch/nodisplay.err" ||
    fail "$what: no message with \"$words\" on stderr (got: $(cat "$scratch/nodisplay.err"))"
  ! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$scratch/nodisplay.err" ||
    fail "$what: sanitizer report: $(cat "$scratch/nodisplay.err")"
  pass "$what: exit code $status, stderr: $(grep -F -- "$words" "$scratch/nodisplay.err" | head -n 1)"
}
check_no_display "start without DISPLAY" "DISPLAY" -u DISPLAY

# ---- A display of our own --------------------------------------------------

# Xvfb picks a free display number itself and says which once it serves it.
start_private_xvfb "$scratch" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset || true
xvfb_pid=$XVFB_PID
display=$XVFB_DISPLAY
[[ -n $display ]] || fail "Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"
export DISPLAY=$display
pass "Xvfb on $display"

# A display that answers but has no such screen: SDL cannot start on it.
check_no_display "start on the missing screen $display.7" "$display.7" DISPLAY="$display.7"

# Known keyboard settings: NumLock off, a quick auto-repeat.
numlock() { [[ $(xset q) =~ Num\ Lock:\ +$1 ]]; }
if numlock on; then xdotool key Num_Lock; fi
numlock off || fail "cannot turn NumLock off"
xset r on
xset r rate 250 30

# ---- The window ------------------------------------------------------------

# The game decides its scale from the desktop's settings; keep those out.
setsid env -u GDK_SCALE -u QT_SCALE_FACTOR -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
  "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tilvornade$' | head -n 1) || true
[[ -n $window ]] || fail "no visible window named Tilvornade within 30 s"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
window_pid=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = //p')
[[ $window_pid == "$game_pid" ]] || fail "the window belongs to process '$window_pid', not $game_pid"

name=$(xprop -id "$window" WM_NAME)
[[ $name == 'WM_NAME(STRING) = "Tilvornade"' ]] || fail "WM_NAME: $name"
net_name=$(xprop -id "$window" _NET_WM_NAME)
[[ $net_name == '_NET_WM_NAME(UTF8_STRING) = "Tilvornade"' ]] || fail "_NET_WM_NAME: $net_name"
pass "caption Tilvornade"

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

# ---- Pictures --------------------------------------------------------------

capture() {
  import -silent -window "$window" -depth 8 "rgb:$1" 2>"$scratch/import.log" &&
    [[ $(stat -c %s "$1") == "$frame_bytes" ]]
}

keep_picture() {  # keep_picture NAME: the window as it is now, in ARTIFACT_DIR
  [[ -n $artifacts ]] || return 0
  import -silent -window "$window" "png:$artifacts/$1.png" 2>/dev/null || true
}

# Every virtual-key code the game has been sent, in order.
codes=()
render() {  # render FILE: the reference frame after all of codes
  printf '%s\n' "${codes[@]}" >"$scratch/keys.txt"
  "$render_keys" "$1" --keys "$scratch/keys.txt" || fail "tv_render_keys failed"
}

# expect_frame LABEL: waits (bounded) until the window shows the reference
# frame of the keys sent so far and still shows it a moment later.
expect_frame() {
  local label=$1 i
  render "$scratch/expected.rgb"
  for ((i = 0; i < 150; i++)); do
    if capture "$scratch/actual.rgb" && cmp -s "$scratch/actual.rgb" "$scratch/expected.rgb"; then
      sleep 0.3
      if capture "$scratch/actual.rgb" && cmp -s "$scratch/actual.rgb" "$scratch/expected.rgb"; then
        pass "$label: window equals the reference frame (${#codes[@]} keys)"
        return 0
      fi
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "$label: the game ended"
    sleep 0.2
  done
  local detail
  detail="capture failed: $(cat "$scratch/import.log")"
  if [[ -s $scratch/actual.rgb ]]; then
    local size differing
    size=$(stat -c %s "$scratch/actual.rgb")
    differing=$(cmp -l "$scratch/actual.rgb" "$scratch/expected.rgb" 2>/dev/null | wc -l) || true
    detail="$size bytes captured (a frame has $frame_bytes), $differing bytes differ"
  fi
  if [[ -n $artifacts ]]; then
    render "$artifacts/$label-expected.png"
    keep_picture "$label-actual"
    detail+="; pictures in $artifacts"
  fi
  fail "$label: the window does not show the reference frame: $detail"
}

# Keys: KEY=CODE[,CODE...] sends KEY, an xdotool key name, and expects the
# window to hand the game CODE. #KEYSYM sends the key that carries KEYSYM by
# its keycode: xdotool would otherwise press NumLock around keypad keys
# itself and leave the lock state changed.
declare -A keycodes=()
keycode_of() {  # sets code to the keycode whose first keysym is $1
  if [[ -z ${keycodes[$1]:-} ]]; then
    keycodes[$1]=$(xmodmap -pke |
      awk -v sym="$1" '!found && $1 == "keycode" && $4 == sym { print $2; found = 1 }')
  fi
  code=${keycodes[$1]}
}
send_keys() {  # send_keys DELAY_MS TOKEN...
  local delay=$1 token key code
  shift
  local args=()
  for token in "$@"; do
    key=${token%%=*}
    if [[ $key == '#'* ]]; then
      keycode_of "${key#\#}"
      [[ -n $code ]] || fail "no keycode carries ${key#\#}"
      key=$code
    fi
    args+=("$key")
    IFS=, read -ra more <<<"${token#*=}"
    codes+=("${more[@]}")
  done
  xdotool key --delay "$delay" "${args[@]}"
}

# step LABEL TOKEN...: sends the keys one by one and compares; the reference
# frame must change with the step, or the step would prove nothing.
step() {
  local label=$1
  shift
  render "$scratch/before.rgb"
  send_keys 30 "$@"
  render "$scratch/after.rgb"
  ! cmp -s "$scratch/before.rgb" "$scratch/after.rgb" ||
    fail "$label: the keys change nothing in the reference frame; the test's sequence is stale"
  expect_frame "$label"
}

# ---- Keys one by one -------------------------------------------------------

expect_frame "title"
keep_picture "window-title"

xdotool windowfocus --sync "$window"

step "start" "Return=13"
step "take-out-mode" "z=90"
# The keypad arrows with NumLock off are arrows.
step "choose-stock-piece" "Down=40" "#KP_Down=40"
step "mirror" "x=88"
step "take-out" "#KP_Enter=13"
step "shift" "Right=39" "Down=40"
step "turn" "F9=120"
step "put-down" "Return=13"
keep_picture "window-in-play"
step "lift" "Return=13"
step "shift-lifted" "#KP_Left=37"
step "put-down-again" "Return=13"
# Shift is a key of its own and leaves the code of Z alone.
step "take-out-mode-again" "shift+z=16,90"
step "store-mode" "F11=122"
step "store" "Return=13"
# The keypad 0 with NumLock on is keypad 0.
step "numlock-keypad-0-title" "Num_Lock=144" "#KP_Insert=96"
numlock on || fail "NumLock did not come on"
step "numlock-off-start" "Num_Lock=144" "Return=13"
step "digit-0-title" "0=48"

# ---- A flood of keys -------------------------------------------------------

# 400 keys sent with no delay, a fixed pseudo-random sequence built so that
# the last picture shows whether any one key was lost or doubled: an O piece
# taken out and walked about (never against the frame, so every step moves
# it, and a step more or less cannot run into the frame either), put down,
# then the stock choice stepped up and down and the mirror choice toggled.
seed=20240613
random_below() {  # sets r to a number in 0..$1-1
  seed=$(((seed * 1103515245 + 12345) % 2147483648))
  r=$(((seed >> 16) % $1))
}
# The O's top-left cell is one left of the cursor; the cursor stays in
# columns 3..4 and rows 2..6.
flood=("Return=13" "z=90" "Down=40" "Return=13")
x=3 y=4
for ((i = 0; i < 250; i++)); do
  while :; do
    random_below 4
    case $r in
      0) ((x > 3)) && x=$((x - 1)) && key=Left && code=37 && break ;;
      1) ((x < 4)) && x=$((x + 1)) && key=Right && code=39 && break ;;
      2) ((y > 2)) && y=$((y - 1)) && key=Up && code=38 && break ;;
      3) ((y < 6)) && y=$((y + 1)) && key=Down && code=40 && break ;;
    esac
  done
  random_below 3
  if ((r == 0)); then flood+=("#KP_$key=$code"); else flood+=("$key=$code"); fi
done
flood+=("Return=13" "z=90")
# Nine pieces left in the stock: each Up or Down moves the choice one step.
choice=("Up=38" "Down=40" "Up=38" "Down=40" "x=88" "F9=120")
for ((i = 0; i < 144; i++)); do
  random_below ${#choice[@]}
  flood+=("${choice[$r]}")
done
send_keys 0 "${flood[@]}"
expect_frame "flood-of-${#flood[@]}-keys"
keep_picture "window-after-flood"

# ---- Auto-repeat -----------------------------------------------------------

# Held from column 1, Right reaches column 5 only through repeated key-downs;
# once there, more repeats change nothing.
send_keys 30 "0=48" "Return=13" "Left=37" "Left=37" "Left=37" "Left=37"
expect_frame "cursor-to-column-1"
xdotool keydown Right
sleep 1.5
xdotool keyup Right
before_hold=("${codes[@]}")
codes=("${before_hold[@]}" 39)
render "$scratch/one-press.rgb"
codes=("${before_hold[@]}" 39 39 39 39 39 39)
render "$scratch/held.rgb"
! cmp -s "$scratch/one-press.rgb" "$scratch/held.rgb" ||
  fail "held Right: one press and many look the same in the reference; the test proves nothing"
expect_frame "held-right-repeats"

# ---- Covered and uncovered -------------------------------------------------

render "$scratch/shown.rgb"
# Another client's window over the whole game window, then gone again.
setsid xmessage -geometry 420x460+240+150 -bg red -fg red covering >/dev/null 2>&1 </dev/null &
cover_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^xmessage$' >/dev/null ||
  fail "the covering window did not appear"
sleep 0.3
# Nothing keeps the hidden pixels, so the game has to paint them again.
capture "$scratch/covered.rgb" || fail "cannot capture the covered window"
! cmp -s "$scratch/covered.rgb" "$scratch/shown.rgb" || fail "the covering window did not cover the game"
stop_group "$cover_pid"
cover_pid=''
expect_frame "uncovered"

xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
expect_frame "unmapped-and-mapped"
# The exposes ran no game logic: the next key acts on the state as it was.
xdotool windowfocus --sync "$window"
step "key-after-exposes" "Up=38"

# ---- Closing ---------------------------------------------------------------

"$send_close" "$window" || fail "could not ask the window to close"
status=''
for ((i = 0; i < 100; i++)); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
pid=$game_pid
[[ -n $status ]] || fail "the game did not end within 10 s of the close request"
game_pid=''
[[ $status == 0 ]] || fail "the game ended with exit code $status after the close request"
! xwininfo -id "$window" >/dev/null 2>&1 || fail "the window is still there after the game ended"
! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$scratch/game.log" ||
  fail "sanitizer report from the game"
pass "close request: the game (pid $pid) ended with exit code 0"
