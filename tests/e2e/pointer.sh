#!/usr/bin/env bash
# The game binary in a real X window on a private Xvfb display (no window
# manager), played with xdotool's mouse; every picture is compared pixel for
# pixel with the frame tv_render_keys draws for the same events:
#   tap    the [tap] game of tests/support/pointer.steps, to CLEAR;
#   mouse  the [mouse] game: drags, one let go outside the window, right
#          clicks, the wheel;
#   lost   presses the window loses: the focus going elsewhere mid-drag, and
#          a drag out of a window without the focus, which SDL holds no
#          capture for;
#   help   F1's controls box: found by its title, wholly on the screen, not
#          blank; the game's frame stays, uncovered or not, and no input
#          reaches the game while the box is open; Escape, Enter, F1, a click
#          and its close button each close it and the game takes keys again;
#          the game's own close request while it is open ends the game.
#   pointer.sh CASE GAME RENDER_KEYS SEND_CLOSE [ARTIFACT_DIR]
# With ARTIFACT_DIR, pictures are kept there (the controls box as help.png),
# and on a failure the expected and the actual picture.
set -euo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/pointer_checks.sh"

arguments 4 5 $#
case_name=$1 game=$2 render_keys=$3 send_close=$4 artifacts=${5:-}
need_programs Xvfb xdotool xwininfo xprop xmessage import convert setsid timeout cmp
for bin in "$game" "$render_keys" "$send_close"; do
  [[ -x $bin ]] || { echo "FAIL: $bin is not an executable" >&2; exit 1; }
done
if [[ -n $artifacts ]]; then
  mkdir -p "$artifacts"
  rm -f "$artifacts/$case_name"-*.png
fi
frame_session=$case_name
check_label=$case_name

read_facts
scratch=$(mktemp -d)
stop_on_exit other_pid cover_pid game_pid xvfb_pid

screen_width=1280 screen_height=1024
private_display ${screen_width}x${screen_height}x24

# The game, its window shown and focused, with the title on it.
setsid env -u GDK_SCALE -u QT_SCALE_FACTOR -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
  "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$game_name\$" | head -n 1) || true
[[ -n $window ]] || fail "no visible window named $game_name within 30 s"
xdotool windowfocus --sync "$window"
expect_frame "title"

# other_window: another client's window, away from the game's, to take the
# focus; sets other.
other_window() {
  setsid xmessage -geometry 200x60+0+0 -name tv-other other >/dev/null 2>&1 </dev/null &
  other_pid=$!
  other=$(timeout 20 xdotool search --sync --onlyvisible --classname '^tv-other$' | head -n 1) ||
    true
  [[ -n $other ]] || fail "the other window did not appear"
}

close_game() {
  "$send_close" "$window" || fail "could not ask the window to close"
  wait_exit "$game_pid" 10 || fail "the game did not end within 10 s of the close request"
  game_pid=''
  [[ $status == 0 ]] || fail "the game ended with exit code $status after the close request"
}

no_reports() {
  ! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$scratch/game.log" ||
    fail "sanitizer report from the game"
  ! grep -q 'plain message box' "$scratch/game.log" ||
    fail "the controls box could not be made: $(grep 'plain message box' "$scratch/game.log")"
}

# ---- Whole games by pointer -------------------------------------------------

case_game() {
  after_step() { [[ $1 != piece-10-put-down ]] || keep_picture "clear"; }
  play_pointer_steps "$1"
  close_game
}

# ---- Lost presses ----------------------------------------------------------

case_lost() {
  pointer_step "start" "down left 180 200" "up left 180 200"
  # A piece taken out by a drag, and the focus going elsewhere before it
  # is let go: SDL lets go of the pointer, so the game must end the press.
  send_pointer "down left 36 117" "move 144 198"
  expect_frame "drag-onto-board"
  other_window
  xdotool windowfocus --sync "$other"
  local pressed=("${codes[@]}")
  codes+=("up left -1 -1")
  expect_frame "focus-lost-mid-drag"
  # The release still reaches the window; it must not count, or the piece
  # would go down there.
  differs_from "the release counting" "${pressed[@]}" "up left 144 198"
  xdotool mouseup 1
  expect_frame "release-after-focus-lost-ignored"
  # Clicks still work without the focus: the piece goes down.
  pointer_step "put-down-without-focus" "down left 144 198" "up left 144 198"

  # A drag out of the window without the focus: SDL has no capture, holds
  # the pointer at the window's last pixel and then says it left, and the
  # release outside never comes.
  send_pointer "down left 144 198" "move 200 198"
  expect_frame "drag-without-focus"
  xdotool mousemove --window "$window" 420 234
  codes+=("move $((width - 1)) 234" "up left -1 -1")
  expect_frame "dragged-out-of-window-without-focus"
  xdotool mouseup 1
  sleep 0.3
  expect_frame "let-go-outside-without-focus"
  close_game
}

# ---- The controls box ------------------------------------------------------

case_help() {
  pointer_step "start" "down left 180 200" "up left 180 200"
  pointer_step "take-out" "down left 36 54" "up left 36 54"
  send_keys 0 "F1=112"
  help_window
  check_help_box
  # The box covers the game's window; moved off it, the game's window shows
  # its frame again, and again after being covered.
  xdotool windowmove --sync "$help" $((left + width + 10)) 0
  expect_frame "box-moved-away"
  expect_repaint_after_cover
  # Input for the game while the box is open goes nowhere: a click on the
  # game's window, keys to the box.
  differs_from "the game getting the click" "${codes[@]}" "down left 108 90" "up left 108 90"
  differs_from "the game getting the keys" "${codes[@]}" 39 88
  xdotool mousemove --window "$window" 108 90 click 1
  xdotool key Right x
  sleep 0.3
  expect_frame "input-while-box-open"
  xdotool key Escape
  help_gone "Escape"
  expect_frame "closed-by-Escape"
  step "key-after-box" "Left=37"

  local closer
  for closer in Return F1 click close-button; do
    send_keys 0 "F1=112"
    help_window
    case $closer in
      click) xdotool mousemove --window "$help" 20 20 click 1 ;;
      close-button) "$send_close" "$help" || fail "could not ask the box to close" ;;
      *) xdotool key "$closer" ;;
    esac
    help_gone "$closer"
    expect_frame "closed-by-$closer"
    # The keyboard is back with the game.
    pointer_step "click-after-$closer" "down left 180 90" "up left 180 90"
    changing_arrow
    step "key-after-$closer" "$arrow"
  done

  # Closing the game while its box is open ends both.
  send_keys 0 "F1=112"
  help_window
  close_game
  ! xwininfo -id "$help" >/dev/null 2>&1 || fail "the controls box outlived the game"
  pass "the game's close request with the box open: both gone, exit code 0"
}

case $case_name in
  tap | mouse) case_game "$case_name" ;;
  lost) case_lost ;;
  help) case_help ;;
  *) fail "no such case" ;;
esac
no_reports
