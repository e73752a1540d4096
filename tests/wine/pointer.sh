#!/usr/bin/env bash
# The Windows game under Wine played by the pointer, through xdotool's mouse,
# on a private Xvfb display with no window manager, every picture compared
# pixel for pixel with the headless reference after the same events:
#   1. the front end's own window in the probe, which prints every pointer
#      event it hands on: the wheel's notches, the capture outside the
#      window, a capture taken by another window, the help box opened
#      during a press;
#   2. two whole games to CLEAR by pointer alone (pointer.steps: [tap],
#      then [mouse]), then F1's help box: its text, columns, font, place and
#      icon, the frame behind it, modality, Escape and Enter;
#   3. at 192 dpi (factor 2): the probe's window pixel by pixel, the game's
#      start, take-out and put-down clicks, the help box;
#   4. on a 640 by 480 screen, with the labels' GDI font, and on a 1280 by
#      720 one at 192 dpi: the help box stays on the screen, and where its
#      lines do not fit, it scrolls.
#   pointer.sh WINDOWS_BUILD RENDER_KEYS WORK_DIR [ARTIFACT_DIR]
# WINDOWS_BUILD is the cross build (platform/win32/build.sh), RENDER_KEYS
# tv_render_keys; the Wine prefix is made in WORK_DIR and removed at the
# end. With ARTIFACT_DIR, pictures of the help box are kept there, and on a
# failure the expected and actual frames.
set -Eeuo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

read_suite_arguments "$@"
need_programs wine wineserver Xvfb xdotool xwininfo import convert cmp setsid timeout
find_windows_programs
controls=$windows/controls/controls.txt
need_files "$game" "$probe" "$render_keys" "$controls"
if [[ -n $artifacts ]]; then
  mkdir -p "$artifacts"
  rm -f "$artifacts"/pointer-*-expected.png "$artifacts"/pointer-*-actual.png
fi

read_facts
start_wine_run wine-pointer game_pid probe_pid small_pid xvfb_pid
make_prefix
private_display 1280x1024x24
frame_session=pointer

# ---- Helpers -----------------------------------------------------------------

# expected_frame FILE: the reference at the window's factor.
expected_frame() {
  reference "$1"
  ((frame_factor == 1)) && return 0
  convert -size "${width}x$height" -depth 8 "rgb:$1" -scale $((frame_factor * 100))% -depth 8 \
    "rgb:$1.scaled" || fail "cannot scale the expected frame"
  mv "$1.scaled" "$1"
}

set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null ||
    fail "cannot set the density to $1 dpi"
  end_wine
}

# start_game WHAT: the game, its window in `window`; the keys and events so
# far start again.
start_game() {
  codes=()
  setsid wine "$game" >"$scratch/game.log" 2>&1 </dev/null &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$game_name\$" | head -n 1) || true
  [[ -n $window ]] || fail "$1: no visible window named $game_name within 60 s"
}

# x_windows_apart: no other shown X window named as the game overlaps the
# game's own on the screen (a help box carries the game's name); sets
# x_overlap to the one that does.
x_rectangle() {  # x_rectangle ID: left top right bottom on the screen
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /Width/ { w = $2 } /Height/ { h = $2 } END { print x + 0, y + 0, x + w, y + h }'
}
x_windows_apart() {
  local id l t r b gl gt gr gb
  read -r gl gt gr gb <<<"$(x_rectangle "$window")"
  x_overlap=''
  for id in $(xdotool search --onlyvisible --name "^$game_name\$" || true); do
    [[ $id == "$window" ]] && continue
    read -r l t r b <<<"$(x_rectangle "$id")"
    if ((l < gr && gl < r && t < gb && gt < b)); then
      x_overlap="window $id at $l,$t-$r,$b over $gl,$gt-$gr,$gb"
      return 1
    fi
  done
}

close_game() {  # close_game WHAT
  xdotool key alt+F4
  local status
  wait_exit "$game_pid" 10 || fail "$1: the game did not end within 10 s of Alt+F4"
  game_pid=''
  [[ $status == 0 ]] || fail "$1: the game ended with exit code $status after Alt+F4"
}

# The probe's window and the events it printed after "ready".
probe_lines() { tr -d '\r' <"$scratch/pointer.txt" | sed '0,/^ready$/d'; }
start_probe_window() {
  probed=()
  setsid wine "$probe" pointer >"$scratch/pointer.txt" 2>&1 </dev/null &
  probe_pid=$!
  probe_window=$(timeout 60 xdotool search --sync --onlyvisible --name '^pointer$' | head -n 1) || true
  [[ -n $probe_window ]] || fail "no probe window within 60 s: $(cat "$scratch/pointer.txt")"
  until_true 100 grep -q '^ready' "$scratch/pointer.txt" || fail "the probe's loop did not start"
}
# expect_probe WHAT LINE...: the probe has printed LINE... after what it
# printed before, and nothing else.
expect_probe() {
  local what=$1 want
  shift
  probed+=("$@")
  want=$(printf '%s\n' "${probed[@]}")
  until_true 100 eval '[[ $(probe_lines) == "$want" ]]' ||
    fail "$what: the probe printed [$(probe_lines | tail -n +$((${#probed[@]} - $# + 1)) | tr '\n' ';')], not [$(printf '%s;' "$@")]"
  pass "$what: $(printf '%s; ' "$@")"
}
# at X Y: the pointer to window pixel (X, Y) of the probe's window; xdotool
# would take a negative X for an option without the --.
at() { xdotool mousemove --window "$probe_window" -- "$1" "$2"; }
end_probe_window() {
  run_probe close >/dev/null || fail "cannot close the probe's window"
  local status
  wait_exit "$probe_pid" 20 || fail "the probe's window did not close"
  probe_pid=''
  [[ $status == 0 ]] || fail "the probe's loop ended with exit code $status"
}

# ---- 1. The front end's events, in the probe ---------------------------------

start_probe_window
xdotool windowfocus --sync "$probe_window"
at 100 120
xdotool click 4
expect_probe "wheel away" "wheel 120 100 120"
xdotool click 5
expect_probe "wheel towards" "wheel -120 100 120"
# Held, the pointer stays the window's outside it; the release comes there.
# Each move is waited for: Windows keeps only the newest queued move.
at 36 54
xdotool mousedown 1
expect_probe "press" "down left 36 54"
at -25 60
expect_probe "dragged left of the window" "move -25 60"
at 400 500
expect_probe "dragged beyond its corner" "move 400 500"
xdotool mouseup 1
expect_probe "released outside the window" "up left 400 500"
# Hovering is not reported; the right button is.
at 70 70
at 50 60
xdotool click 3
expect_probe "right click" "down right 50 60" "up right 50 60"
# Another window takes the capture (key C in the probe): the press is lost
# at (-1, -1), and its release is not reported.
at 10 10
xdotool mousedown 1
expect_probe "press" "down left 10 10"
xdotool key c
expect_probe "capture taken" "key 67" "up left -1 -1"
at 12 12
xdotool mouseup 1
at 20 20
xdotool click 3
expect_probe "after the lost press" "down right 20 20" "up right 20 20"
# The help box opened during a press takes the capture: the lost press is
# reported once F1's event has returned, not inside it.
at 30 30
xdotool mousedown 1
expect_probe "press before F1" "down left 30 30"
xdotool key F1
timeout 30 xdotool search --sync --onlyvisible --name '^pointer help$' >/dev/null ||
  fail "F1 in the probe's window opened no help box"
xdotool key Escape
expect_probe "help during a press" "key 112" "help closed" "up left -1 -1"
xdotool mouseup 1
at 40 40
xdotool click 3
expect_probe "after the help" "down right 40 40" "up right 40 40"
end_probe_window

# ---- 2. Two games by pointer alone, then the help ----------------------------

start_game "games"
expect_frame "title"
play_pointer_steps tap
# CLEAR: a tap goes back to the title, as Enter.
send_pointer "down left 180 200" "up left 180 200"
expect_frame "tap-clear-to-title"
play_pointer_steps mouse
pass "both games by pointer alone reached CLEAR, every frame equal to the reference"

send_pointer "down left 180 200" "up left 180 200" "down left 180 200" "up left 180 200" \
  "down left 36 54" "up left 36 54"
expect_frame "holding-before-help"
xdotool windowfocus --sync "$window"
xdotool key F1
codes+=(112)
expect_help "escape"
# With no window manager there is no caption to drag: the probe moves the
# box aside, and the game's frame behind it is as it was.
run_probe help-aside >"$scratch/aside.txt" 2>&1 ||
  fail "cannot move the help box off the game's window: $(tr '\n' ' ' <"$scratch/aside.txt")"
until_true 100 x_windows_apart ||
  fail "Windows moved the help box to $(sed -n 's/^box=//p' "$scratch/aside.txt"), but on the X screen a window named $game_name still covers the game's: $x_overlap"
expect_frame "frame-behind-help"
# A tap on a stock slot would send the held piece back: the game's window
# takes nothing while the box is up.
xdotool mousemove --window "$window" 36 117 click 1
expect_frame "tap-under-help-does-nothing"
close_help "escape" Escape
step "key-after-help" "Left=37"
send_pointer "down left 108 90" "up left 108 90"
expect_frame "tap-after-help"
# F1 during a press: the box takes the capture, the press is lost (no
# take-out when the button comes up), Enter closes the box.
send_pointer "down left 36 117"
xdotool key F1
codes+=(112)
expect_help "enter"
close_help "enter" Return
codes+=("up left -1 -1")
xdotool mouseup 1
expect_frame "press-lost-to-help"
send_pointer "down left 36 117" "up left 36 117"
expect_frame "tap-after-lost-press"
close_game "games"

# ---- 3. Factor 2 ---------------------------------------------------------------

set_dpi 192
start_probe_window
# Window pixels to frame pixels by floor division: -1 is -1, not 0. Each
# move is waited for before the next: Windows keeps only the newest of the
# mouse moves still queued.
at 73 109
xdotool mousedown 1
expect_probe "192 dpi: press" "down left 36 54"
at -1 109
expect_probe "192 dpi: one pixel left of the window" "move -1 54"
at -3 0
expect_probe "192 dpi: three pixels left, on the top row" "move -2 0"
at 719 791
expect_probe "192 dpi: the last pixel" "move 359 395"
at 720 792
expect_probe "192 dpi: one past it" "move 360 396"
xdotool mouseup 1
expect_probe "192 dpi: release outside" "up left 360 396"
at 1 1
xdotool click 5
expect_probe "192 dpi: wheel" "wheel -120 0 0"
end_probe_window

frame_factor=2 frame_session=pointer-192-dpi
start_game "192 dpi"
expect_frame "title"
send_pointer "down left 180 200" "up left 180 200"
expect_frame "start-click"
send_pointer "down left 36 54" "up left 36 54"
expect_frame "take-out-click"
send_pointer "down left 108 90" "up left 108 90"
expect_frame "put-down-click"
xdotool windowfocus --sync "$window"
xdotool key F1
codes+=(112)
expect_help "192-dpi"
close_help "192 dpi" Escape
expect_frame "after-help"
close_game "192 dpi"
frame_factor=1 frame_session=pointer
set_dpi 96

# ---- 4. A small screen, the labels' GDI font ----------------------------------

# The help box on a 640 by 480 screen, with ＭＳ Ｐゴシック mapped as in
# run.sh's gdi case: whole on the screen, the rest of its lines a scroll
# away.
LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
  /t REG_SZ /d IPAPGothic /f >/dev/null || fail "cannot set the font replacement"
end_wine
private_display 640x480x24 small_pid
start_game "small screen"
xdotool windowfocus --sync "$window"
xdotool key F1
expect_help "small-screen"
[[ $(help_value face) == 'ＭＳ Ｐゴシック' ]] ||
  fail "small screen: the help is drawn in $(help_value face), not the labels' ＭＳ Ｐゴシック"
close_help "small screen" Escape
close_game "small screen"
end_wine
stop_group "$small_pid"
small_pid=''

# A 1280 by 720 screen at 192 dpi, as a laptop at 200 %: the game at factor
# 1, the box too tall for the screen: it scrolls, by the keys too.
set_dpi 192
private_display 1280x720x24 small_pid
start_game "short screen"
xdotool windowfocus --sync "$window"
xdotool key F1
expect_help "short-screen"
[[ $(help_value scroll) == 1 && $(help_value last_line_shown) == 0 ]] ||
  fail "short screen: scroll bar $(help_value scroll), last line shown $(help_value last_line_shown)"
# Tab from OK to the text, then Ctrl+End.
xdotool key Tab ctrl+End
until_true 50 eval 'help_shown && [[ $(help_value last_line_shown) == 1 ]]' ||
  fail "short screen: Ctrl+End in the text did not bring its last line into view"
pass "short screen: the help box scrolls to its last line"
close_help "short screen" Escape
close_game "short screen"
