#!/usr/bin/env bash
# The Windows game's one window under Wine, on a private Xvfb display:
#   1. the front end's own window inside the probe: no key or pointer
#      message reaches the core while it is minimised, and a press held as
#      it is minimised ends at (-1, -1); GDI refusing to copy the frame at
#      factors 1 and 2, in a paint, in a locked session; the font checks
#      give their DCs back when they throw;
#   2. in Wine's virtual desktop: keys pressed while the game is minimised
#      (Alt+Space, N), which a minimised active window still gets, move
#      nothing;
#   3. starting the game again: the first copy's window comes to the front,
#      restored where it was minimised, with its help box where one is
#      open; the second copy ends with exit code 0, one window and one
#      process are left, and the first copy still plays. Two copies started
#      at once leave one; a copy started while the first has no window yet
#      waits for it, is the game where the first ends meanwhile, and gives
#      up quietly where the first never shows one.
#   window.sh WINDOWS_BUILD RENDER_KEYS WORK_DIR [ARTIFACT_DIR]
# WINDOWS_BUILD is the cross build (platform/win32/build.sh), RENDER_KEYS
# tv_render_keys; the Wine prefix is made in WORK_DIR and removed at the end.
set -Eeuo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

read_suite_arguments "$@"
need_programs wine wineserver Xvfb xdotool xwininfo import cmp setsid timeout
find_windows_programs
controls=$windows/controls/controls.txt
need_files "$game" "$probe" "$render_keys" "$controls"
[[ -z $artifacts ]] || mkdir -p "$artifacts"

start_wine_run wine-window holder_pid other_pid second_pid game_pid xvfb_pid
read_facts
make_prefix
# Room for factor 2 (752 by 888).
private_display 1280x1024x24

# probe_checks COMMAND WHAT: the probe's COMMAND ran checks and all held.
probe_checks() {
  run_probe "$1" >"$scratch/$1.txt" 2>"$scratch/$1.err" || true
  grep -q '^ok ' "$scratch/$1.txt" ||
    fail "the $1 probe ran no check: $(cat "$scratch/$1.txt" "$scratch/$1.err")"
  if grep -q '^FAIL' "$scratch/$1.txt"; then
    fail "$2: $(grep '^FAIL' "$scratch/$1.txt" | tr '\n' ';')"
  fi
  pass "$2: $(grep -c '^ok ' "$scratch/$1.txt") checks: $(sed -n 's/^ok //p' "$scratch/$1.txt" | tr '\n' ';')"
}

# ---- 1. The front end's window inside the probe ------------------------------

probe_checks minimised "minimised"
probe_checks refused-copy "GDI refusing the frame"
run_probe dc-owner >"$scratch/dc.txt" || fail "the dc-owner probe failed: $(cat "$scratch/dc.txt")"
for case in check_faces text_source; do
  read -r thrown before after <<<"$(sed -n "s/^$case=//p" "$scratch/dc.txt")"
  [[ $thrown == 5 ]] || fail "$case: $thrown of 5 font checks threw"
  [[ $before =~ ^[0-9]+$ && $before == "$after" ]] ||
    fail "$case: the probe held $before GDI objects before 5 throwing font checks, $after after"
done
pass "font checks that throw leave no DC behind: $(tr '\n' ' ' <"$scratch/dc.txt")"

# ---- The virtual desktop -----------------------------------------------------

use_virtual_desktop
end_wine

no_game_window() { ! run_probe window >"$scratch/window.txt" 2>/dev/null; }
# one_game WHAT: one game window, shown and not minimised, and one game
# process.
one_game() {
  game_window_shown || fail "$1: no game window"
  [[ $(probe_value game_windows) == 1 && $(probe_value minimised) == 0 ]] ||
    fail "$1: $(probe_value game_windows) game windows, minimised $(probe_value minimised)"
  [[ $(game_processes) == 1 ]] || fail "$1: $(game_processes) game processes"
}
# start_again WHAT: the game started again, as from the Start menu: it
# ends with exit code 0 within 20 s, and leaves one game.
start_again() {
  local began=$SECONDS status=0
  timeout 20 wine "$game" >"$scratch/second.log" 2>&1 </dev/null || status=$?
  [[ $status == 0 ]] || fail "$1: the second start ended with exit code $status: $(cat "$scratch/second.log")"
  until_true 50 eval 'game_window_shown && [[ $(probe_value minimised) == 0 ]]' ||
    fail "$1: the first copy's window is not shown restored after the second start"
  one_game "$1"
  seconds=$((SECONDS - began))
}
foreground_is() { game_window_shown && [[ $(probe_value foreground) == "$1" ]]; }
# hold_mutex: the probe holds the game's mutex (holder_pid), as a first
# copy that has no window yet.
holding() { [[ -f $scratch/holder.txt ]] && tr -d '\r' <"$scratch/holder.txt" | grep -qx held; }
hold_mutex() {
  setsid wine "$probe" hold-mutex >"$scratch/holder.txt" 2>&1 </dev/null &
  holder_pid=$!
  until_true 300 holding || fail "the probe does not hold the mutex: $(cat "$scratch/holder.txt")"
}

start_desktop_game "$game"
use_desktop_screen
# The X focus goes to the game's own X window inside the desktop's, as Wine
# gives it after a click on the caption: from there, and not from the
# desktop's window, Wine hands keys on to a minimised active window.
game_x=$(xdotool search --onlyvisible --name "^$game_name\$" | head -n 1) || true
[[ -n $game_x ]] || fail "no X window of the game inside the desktop"
xdotool windowfocus --sync "$game_x"
click_caption
frame_session=window
expect_frame "title"

# ---- 2. Keys while minimised -------------------------------------------------

step "start" "Return=13"
step "take-out-mode" "z=90"
step "o-framed" "Down=40"
step "o-taken-out" "Return=13"
# Alt+Space, then N: the system menu's Minimise. Alt and Space reach the
# game, as every Alt key does; N is the menu's.
send_keys 30 "alt+space=18,32"
until_true 50 menu_is open || fail "Alt+Space did not open the system menu: $(menu_state)"
xdotool key n
until_true 50 minimised_is 1 || fail "N in the system menu did not minimise the game"
# Still the active window, with the X focus: the keys go to it as
# WM_SYSKEYDOWN.
game_window_shown
[[ $(probe_value foreground) == game && $(xdotool getwindowfocus) == "$game_x" ]] ||
  fail "the minimised game is not the active window (foreground: $(probe_value foreground), X focus $(xdotool getwindowfocus), the game's $game_x); the keys would not reach it"
xdotool key --delay 30 Right Right
sleep 0.5
run_probe restore >/dev/null || fail "cannot restore the window"
until_true 50 minimised_is 0 || fail "the game stayed minimised after restoring"
expect_frame "restored-after-rights-while-minimised"
pass "two Rights pressed while the game was minimised and active moved nothing"
# Restored, the game takes keys again.
game_window_shown || fail "no game window after restoring"
click_caption
step "right-once-restored" "Right=39"

# ---- 3. A second start -------------------------------------------------------

# Another program has the foreground: Notepad, inside the same desktop.
setsid wine notepad >"$scratch/notepad.log" 2>&1 </dev/null &
other_pid=$!
until_true 150 foreground_is other || fail "Notepad did not take the foreground: $(probe_value foreground)"
start_again "behind Notepad"
until_true 50 foreground_is game || fail "after the second start the foreground is $(probe_value foreground), not the game"
pass "a second start behind Notepad: exit code 0 after $seconds s, the first copy's window in front, one window, one process"
expect_frame "after-second-start"

run_probe minimise >/dev/null || fail "cannot minimise the window"
until_true 50 minimised_is 1 || fail "the game never became minimised"
start_again "minimised"
until_true 50 foreground_is game || fail "after the second start the foreground is $(probe_value foreground), not the game"
pass "a second start with the game minimised: exit code 0 after $seconds s, the first copy restored and in front, one window"
expect_frame "restored-by-second-start"
# The first copy still plays, by key and by pointer.
step "key-after-second-start" "Left=37"
send_pointer "down left 108 90" "up left 108 90"
expect_frame "tap-after-second-start"

# The help box open: it stays, in front, and the game's window under it.
xdotool key F1
codes+=(112)
expect_help "before-second-start"
start_again "help box open"
help_shown || fail "the help box went with the second start"
until_true 50 foreground_is owned ||
  fail "after the second start the foreground is $(probe_value foreground), not the game's help box"
pass "a second start with the help box open: exit code 0, the box still open and in front"
close_help "after-second-start" Escape
expect_frame "after-help"
stop_group "$other_pid"
other_pid=''
end_desktop_game

# Two copies started at once: one of them is the game, the other ends with
# exit code 0 once the game's window is there.
setsid wine "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!
setsid wine "$game" >"$scratch/second.log" 2>&1 </dev/null &
second_pid=$!
ended=''
for ((i = 0; i < 300; i++)); do
  for pid in "$game_pid" "$second_pid"; do
    kill -0 "$pid" 2>/dev/null || ended=$pid
  done
  [[ -z $ended ]] || break
  sleep 0.1
done
[[ -n $ended ]] || fail "two copies started at once both still run after 30 s"
status=0
wait "$ended" || status=$?
[[ $status == 0 ]] || fail "of two copies started at once, one ended with exit code $status"
if [[ $ended == "$game_pid" ]]; then game_pid=$second_pid; fi
second_pid=''
kill -0 "$game_pid" 2>/dev/null || fail "of two copies started at once, neither runs"
until_true 100 game_window_shown || fail "two copies started at once: no game window"
one_game "two copies started at once"
codes=() frame_session=window-together
expect_frame "title"
pass "two copies started at once: one ended with exit code 0, one game window and process are left"
end_desktop_game

# A first copy without a window yet (the probe holding the game's mutex):
# the second waits for it, and where the first ends meanwhile, it is the
# game itself.
hold_mutex
setsid wine "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!
sleep 3
kill -0 "$game_pid" 2>/dev/null || fail "a copy started while the mutex is held did not wait: it ended"
no_game_window || fail "a copy started while the mutex is held opened a window"
stop_group "$holder_pid"
holder_pid=''
until_true 100 game_window_shown || fail "once the holder of the mutex ended, the waiting copy opened no window within 10 s"
one_game "the first ended while the second waited"
codes=() frame_session=window-waited
expect_frame "title"
step "start" "Return=13"
pass "a copy that waits for a first copy without a window is the game once that one ends"
end_desktop_game

# And where the first never shows a window, the second gives up quietly,
# with exit code 0 and no window, after a few seconds.
hold_mutex
began=$SECONDS
status=0
timeout 60 wine "$game" >"$scratch/second.log" 2>&1 </dev/null || status=$?
seconds=$((SECONDS - began))
[[ $status == 0 ]] || fail "a copy waiting for a first that shows no window ended with exit code $status"
((seconds >= 5 && seconds <= 30)) || fail "a copy waiting for a first that shows no window gave up after $seconds s"
[[ ! -s $scratch/second.log ]] || fail "the copy that gave up wrote: $(cat "$scratch/second.log")"
no_game_window || fail "the copy that gave up left a window"
[[ -z $(run_probe dialogs) ]] || fail "the copy that gave up left a dialog: $(run_probe dialogs)"
stop_group "$holder_pid"
holder_pid=''
pass "a copy waiting for a first that shows no window gives up after $seconds s, with exit code 0, no window and no message"
