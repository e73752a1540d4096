#!/usr/bin/env bash
# The Windows game and its installer in Wine's virtual desktop, which acts
# much more like Windows' own window manager than Wine's X11 windows do (it
# honours keyboard menu mode, for one). On a private Xvfb display:
#   1. the front end's DPI handlers (on one and on two monitors) and icon
#      mask, driven by messages from inside the probe (Wine never moves a
#      window between densities);
#   2. keys in the virtual desktop: after a lone Alt and a lone F10 the
#      arrows still move the cursor, Alt+Space opens the system menu, Alt+F4
#      ends the game with exit code 0;
#   3. the pointer in the virtual desktop: the [mouse] game of pointer.steps
#      to CLEAR (a drag let go on the desktop's own window keeps the piece),
#      and F1's box dragged aside by its caption, the frame behind it as it
#      was;
#   4. the installer and the uninstaller (through the commands the entry
#      registers, exactly as written) while the game runs, silently and
#      interactively, and while its .exe cannot be written or removed; the
#      last page starting the game and showing the controls; an
#      interactive uninstall to the end, and what it leaves behind.
#   desktop.sh WINDOWS_BUILD RENDER_KEYS WORK_DIR [ARTIFACT_DIR]
# WINDOWS_BUILD is the cross build (platform/win32/build.sh), RENDER_KEYS
# tv_render_keys; the Wine prefix is made in WORK_DIR and removed at the end.
set -Eeuo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

read_suite_arguments "$@"
need_programs wine wineserver winepath Xvfb xdotool xwininfo import cmp setsid timeout
find_windows_programs
need_files "$game" "$probe" "$render_keys"
[[ -z $artifacts ]] || mkdir -p "$artifacts"

start_wine_run wine-desktop hold_pid setup_pid game_pid monitors_pid xvfb_pid
read_facts
make_prefix

# Room for factor 2 (752 by 888) and not for 3.
private_display 1280x1024x24

# ---- 1. The front end's handlers, inside the probe ---------------------------

run_probe handlers >"$scratch/handlers.txt" || true
grep -q '^ok ' "$scratch/handlers.txt" || fail "the handlers probe ran no check: $(cat "$scratch/handlers.txt")"
if grep -q '^FAIL' "$scratch/handlers.txt"; then
  fail "DPI handlers: $(grep '^FAIL' "$scratch/handlers.txt" | tr '\n' ';')"
fi
pass "DPI handlers: $(grep -c '^ok ' "$scratch/handlers.txt") checks: WM_GETDPISCALEDSIZE gives the game's size at the whole factor (150 % stays 1, 175 % is 2), WM_DPICHANGED takes the suggested rectangle as it is, the icons follow the density"
run_probe icon-mask >"$scratch/mask.txt" || fail "the icon-mask probe failed"
[[ $(sed -n 's/^mask_wrong=//p' "$scratch/mask.txt") == 0 &&
  $(sed -n 's/^mask_transparent=//p' "$scratch/mask.txt") -gt 0 ]] ||
  fail "icon made from pixels: $(tr '\n' ' ' <"$scratch/mask.txt")"
pass "an icon made from pixels has its mask set exactly where the alpha is 0"

# A drag between two monitors that disagree on the factor: Xinerama heads
# with no RandR, so Wine sees two monitors, both at the origin, the primary
# too small for factor 2. The prefix restarts on that display and back.
end_wine
mkdir -p "$scratch/monitors"
start_private_xvfb "$scratch/monitors" +xinerama -extension RANDR -screen 0 800x600x24 \
  -screen 1 1280x1024x24 -dpi 96 -nolisten tcp -noreset || true
monitors_pid=$XVFB_PID
[[ -n $XVFB_DISPLAY ]] || fail "the two-monitor Xvfb did not start: $(tail -n 5 "$scratch/monitors/xvfb.log")"
DISPLAY=$XVFB_DISPLAY run_probe drag-monitors >"$scratch/drag.txt" || true
grep -q '^ok ' "$scratch/drag.txt" || fail "the drag-monitors probe ran no check: $(cat "$scratch/drag.txt")"
if grep -q '^FAIL' "$scratch/drag.txt"; then
  fail "DPI handlers on two monitors: $(grep '^FAIL' "$scratch/drag.txt" | tr '\n' ';')"
fi
end_wine
stop_group "$monitors_pid"
monitors_pid=''
pass "DPI handlers on two monitors: $(grep -c '^ok ' "$scratch/drag.txt") checks: a drag with the pointer on the small monitor keeps the factor WM_GETDPISCALEDSIZE answered, though the suggested rectangle lies on the large one"

# ---- 2. Keys in the virtual desktop ------------------------------------------

use_virtual_desktop
end_wine

start_desktop_game "$game"
use_desktop_screen
[[ $(probe_value client_width) == "$width" && $(probe_value client_height) == "$height" ]] ||
  fail "virtual desktop: client area $(probe_value client_width)x$(probe_value client_height)"
xdotool windowfocus --sync "$desktop"
click_caption
frame_session=desktop
expect_frame "title"

step "start" "Return=13"
# A lone Alt, then an arrow: the arrow moves the cursor, no menu opens.
send_keys 30 "alt=18"
step "right-after-alt" "Right=39"
menu_is closed || fail "after a lone Alt the game is in menu mode: $(menu_state)"
send_keys 30 "F10=121"
step "down-after-f10" "Down=40"
menu_is closed || fail "after a lone F10 the game is in menu mode: $(menu_state)"
pass "a lone Alt or F10 leaves the keys with the game"
# Alt+Space still opens the system menu; two Escapes leave it again.
expect_system_menu
step "left-after-system-menu" "Left=37"
pass "Alt+Space opens the system menu; after it the keys reach the game"
xdotool key alt+F4
until_true 100 eval '! kill -0 "$game_pid" 2>/dev/null' || fail "the game did not end within 10 s of Alt+F4"
status=0
wait "$game_pid" || status=$?
game_pid=''
[[ $status == 0 ]] || fail "the game ended with exit code $status after Alt+F4"
pass "Alt+F4 ends the game with exit code 0"

# ---- 3. The pointer in the virtual desktop -----------------------------------

start_desktop_game "$game"
desktop_client
codes=() frame_session=desktop-pointer
expect_frame "title"
play_pointer_steps mouse
pass "the [mouse] game in the virtual desktop reached CLEAR, every frame equal to the reference"

# F1's box, dragged aside by the caption Wine draws here: the frame behind
# it is as it was; Escape closes it, and the game takes taps and keys again.
controls=$windows/controls/controls.txt
need_files "$controls"
xdotool key F1
codes+=(112)
expect_help "desktop"
# The caption near its left end (the pointer must stay on the desktop), to
# where the box's left edge clears the game's client area, in steps a hand
# would make.
IFS=', x' read -r box_left box_top _ <<<"$(help_value box)"
grab_x=$((desktop_x + box_left + 40)) grab_y=$((desktop_y + box_top + 8))
shift_x=$((client_x + width + 16 - desktop_x - box_left))
xdotool mousemove "$grab_x" "$grab_y" mousedown 1
for ((i = 1; i <= 10; i++)); do
  xdotool mousemove $((grab_x + shift_x * i / 10)) "$grab_y"
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
help_shown || fail "the help box went while it was dragged"
IFS=', x' read -r box_left _ <<<"$(help_value box)"
((desktop_x + box_left >= client_x + width)) ||
  fail "the help box dragged by its caption is at $(help_value box), still over the game's client area"
expect_frame "frame-behind-help"
close_help "desktop" Escape
send_pointer "down left 180 200" "up left 180 200"
expect_frame "tap-after-help"
step "key-after-help" "Return=13"
end_desktop_game
pass "F1 in the virtual desktop: the box dragged off the game's window shows the frame as it was; after Escape the game takes taps and keys"

# ---- 4. The installer and the uninstaller ------------------------------------

installed_places
version=$(sed -n 's/.*tilvornade-\(.*\)-setup\.exe$/\1/p' <<<"$setup")
# state: what is installed, in one line: the files, the entry's version and
# the Start-menu entries of the game and of its controls.
state() {
  local files entry links=''
  files=$(ls "$programs" 2>/dev/null | sort | tr '\n' ' ')
  entry=$(entry_value DisplayVersion)
  [[ -f $shortcut ]] && links+=game,
  [[ -f $controls_link ]] && links+=controls,
  printf 'files=[%s] entry=[%s] links=[%s]' "$files" "$entry" "$links"
}
complete="files=[LICENSE.txt README.txt tilvornade.exe uninstall.exe ] entry=[$version] links=[game,controls,]"
nothing="files=[] entry=[] links=[]"
# run_setup ARGS...: the installer, waited for with everything it started;
# sets status and seconds.
run_setup() {
  local began=$SECONDS
  status=0
  timeout 120 wine "$setup" "$@" || status=$?
  seconds=$((SECONDS - began))
}
dialogs() { run_probe dialogs; }
dialog_shows() { dialogs | grep -qF -- "$1"; }
notepads() { run_probe processes notepad.exe | sed -n 's/^processes=//p'; }
# start_wizard EXE|UninstallString WHAT PAGE: the installer EXE, or the
# command the entry registers to uninstall, exactly as written (WHAT names
# which), run interactively (setup_pid) until its first page, PAGE, shows;
# the page names the game and its version where NSIS would name itself.
start_wizard() {
  if [[ $1 == UninstallString ]]; then
    registered_command UninstallString setsid
    setup_pid=$line_pid
  else
    setsid wine "$1" >"$scratch/setup.log" 2>&1 </dev/null &
    setup_pid=$!
  fi
  until_true 300 dialog_shows "$3" || fail "no first page '$3' of the $2: $(dialogs)"
  dialogs >"$scratch/page.txt"
  grep -qF "Tilvornade $version" "$scratch/page.txt" ||
    fail "the $2 does not show 'Tilvornade $version': $(cat "$scratch/page.txt")"
  ! grep -qi "nullsoft" "$scratch/page.txt" || fail "the $2 shows NSIS's branding: $(cat "$scratch/page.txt")"
}

# A copy running from anywhere (here the build, as from the zip) stops a
# silent install: it waits about 5 s, then gives up, changing nothing.
start_desktop_game "$game"
run_setup /S
[[ $status != 0 && $status != 124 ]] || fail "silent install over a running game: exit code $status"
((seconds >= 4)) || fail "silent install over a running game gave up after $seconds s, without waiting"
[[ $(state) == "$nothing" ]] || fail "silent install over a running game changed: $(state)"
pass "silent install while the game runs: exit code $status after $seconds s, nothing installed"

# Interactively it asks; Cancel stops it with nothing changed. The pages
# show the game's name and version where NSIS would put its own.
start_wizard "$setup" installer "License Agreement"
xdotool key Return  # I Agree
until_true 100 dialog_shows "Destination Folder" || fail "no folder page: $(dialogs)"
xdotool key Return  # Install
until_true 100 dialog_shows "is running" || fail "no question about the running game: $(dialogs)"
dialog_shows "Retry" || fail "the question has no Retry: $(dialogs)"
xdotool key Escape  # Cancel
until_true 100 dialog_shows "Installation Aborted" || fail "no word of the stop: $(dialogs)"
[[ $(state) == "$nothing" ]] || fail "a cancelled install changed: $(state)"
xdotool key Escape  # closes the last page
until_true 100 eval '! kill -0 "$setup_pid" 2>/dev/null' || fail "the stopped installer did not close: $(dialogs)"
status=0
wait "$setup_pid" || status=$?
setup_pid=''
[[ $status != 0 ]] || fail "a cancelled install ended with exit code 0"
end_desktop_game
pass "interactive install while the game runs: Retry or Cancel asked, Cancel changes nothing; the pages show Tilvornade $version"

# Retry once the game is closed installs, and the last page offers to start
# the game: it starts from where it was installed.
start_desktop_game "$game"
start_wizard "$setup" installer "License Agreement"
xdotool key Return
until_true 100 dialog_shows "Destination Folder" || fail "no folder page: $(dialogs)"
xdotool key Return
until_true 100 dialog_shows "is running" || fail "no question about the running game: $(dialogs)"
end_desktop_game
xdotool key Return  # Retry
until_true 300 dialog_shows "Start Tilvornade" || fail "no last page offering to start the game: $(dialogs)"
[[ $(state) == "$complete" ]] || fail "after Retry: $(state)"
dialog_shows "Show the controls" || fail "the last page does not offer the controls: $(dialogs)"
[[ $(notepads) == 0 ]] || fail "Notepad runs before Finish"
xdotool key Return  # Finish, with both boxes ticked
until_true 200 game_window_shown || fail "Finish did not start the game"
until_true 200 eval '[[ $(notepads) == 1 ]]' || fail "Finish did not show the controls in Notepad"
until_true 300 eval '! kill -0 "$setup_pid" 2>/dev/null' || fail "the installer did not end after Finish"
wait "$setup_pid" 2>/dev/null || true
setup_pid=''
run_probe close >/dev/null
wine taskkill /im notepad.exe >/dev/null 2>&1 || true
until_true 200 eval '[[ $(run_probe processes tilvornade.exe) == processes=0 && $(notepads) == 0 ]]' ||
  fail "the started game or Notepad did not end"
pass "interactive install: Retry once the game is closed installs; Finish starts the installed game and shows the controls in Notepad"

# The game ends while a silent install waits: it installs, and starts nothing.
# The installer is seen checking once it has unpacked its System plugin,
# which the check calls; from then on the game is kept running for `held`
# seconds, and the install must take at least that long.
# Each installed file with the time of its last change, to nanoseconds.
written() { find "$programs" -type f -printf '%f %C@\n' | sort; }
# The user's folder, where Wine keeps the user's TEMP.
home=${programs%/AppData/Local/Programs/*}
plugin_unpacked() { [[ -n $(find "$home" -maxdepth 6 -path '*/ns*.tmp/System.dll' -print -quit 2>/dev/null) ]]; }
now_ms() { date +%s%3N; }
find "$home" -maxdepth 5 -type d -name 'ns*.tmp' -exec rm -rf {} + 2>/dev/null || true
plugin_unpacked && fail "an installer's plugin folder is left from before"
[[ $(state) == "$complete" ]] || fail "before the silent install: $(state)"
before=$(written)
start_desktop_game "$game"
setsid wine "$setup" /S >"$scratch/setup.log" 2>&1 </dev/null &
setup_pid=$!
until_true 600 plugin_unpacked || fail "the silent installer never began its check for the game"
seen=$(now_ms)
held=2
sleep "$held"
kill -0 "$setup_pid" 2>/dev/null || fail "the silent installer ended while the game still ran"
[[ $(written) == "$before" ]] || fail "the silent installer wrote files while the game ran: $(written)"
end_desktop_game
status=0
timeout 120 bash -c 'while kill -0 "$0" 2>/dev/null; do sleep 0.1; done' "$setup_pid" || fail "the silent installer did not end"
wait "$setup_pid" || status=$?
setup_pid=''
took=$(($(now_ms) - seen))
[[ $status == 0 ]] || fail "silent install once the game ends: exit code $status"
((took >= held * 1000)) || fail "the silent install took $took ms from its check, less than the $held s the game ran"
[[ $(written) != "$before" ]] || fail "the silent install wrote no file once the game had ended"
[[ $(run_probe processes tilvornade.exe) == processes=0 ]] || fail "the silent install started the game"
wait "$game_pid" 2>/dev/null || true
game_pid=''
[[ $(state) == "$complete" ]] || fail "silent install once the game ends: $(state)"
pass "silent install: waits for the game to end ($took ms from its check, the game ran $held s of them), then installs completely, starts nothing"

# EstimatedSize counts every file installed, the uninstaller too.
bytes=$(find "$programs" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
estimated=$(($(entry_value EstimatedSize)))
((estimated * 1024 <= bytes && bytes < (estimated + 1) * 1024 + 1024)) ||
  fail "EstimatedSize $estimated KiB for $bytes bytes of files"
pass "EstimatedSize $estimated KiB for the $bytes bytes installed"

# The installed game runs: the registered silent command, exactly as
# written, gives up with exit code 2 and leaves all of it.
start_desktop_game "$programs/tilvornade.exe"
registered_command QuietUninstallString
[[ $status == 2 ]] || fail "the registered silent uninstall of a running game: exit code $status, not 2"
[[ $(state) == "$complete" ]] || fail "silent uninstall of a running game changed: $(state)"
pass "the registered silent uninstall while the game runs: exit code 2, everything left as it was"
# Interactively the registered command asks too; Cancel leaves everything,
# and the command ends with exit code 2.
start_wizard UninstallString uninstaller "Uninstall Tilvornade"
xdotool key Return  # Uninstall
until_true 100 dialog_shows "is running" || fail "no question about the running game: $(dialogs)"
xdotool key Escape  # Cancel
until_true 100 dialog_shows "Aborted" || fail "no word of the stop: $(dialogs)"
[[ $(state) == "$complete" ]] || fail "a cancelled uninstall changed: $(state)"
xdotool key Escape
wait_exit "$setup_pid" 30 || fail "the stopped uninstaller did not close: $(dialogs)"
setup_pid=''
[[ $status == 2 ]] || fail "the registered uninstall command ended with exit code $status after Cancel, not 2"
[[ $(state) == "$complete" ]] || fail "a cancelled uninstall changed, once closed: $(state)"
end_desktop_game
pass "the registered interactive uninstall while the game runs: Retry or Cancel asked, Cancel leaves everything, exit code 2; the pages show Tilvornade $version"

# The game's .exe cannot be written (held open, as a running program holds
# it): the installer stops at it, before any other file or the entry.
wine reg add "$key" /v DisplayVersion /t REG_SZ /d 0.9.0 /f >/dev/null
printf 'the old README\r\n' >"$programs/README.txt"
setsid wine "$probe" hold "$(winpath "$programs/tilvornade.exe")" >"$scratch/hold.txt" 2>&1 </dev/null &
hold_pid=$!
until_true 300 grep -qs held "$scratch/hold.txt" || fail "the probe does not hold the .exe: $(cat "$scratch/hold.txt")"
run_setup /S
[[ $status != 0 && $status != 124 ]] || fail "silent install over an .exe that cannot be written: exit code $status"
[[ $(entry_value DisplayVersion) == 0.9.0 ]] || fail "the entry names version $(entry_value DisplayVersion) over the old game"
[[ $(cat "$programs/README.txt") == $'the old README\r' ]] || fail "the installer wrote other files after the game failed"
pass "silent install over an .exe that cannot be written: exit code $status, the old install untouched"

# Nor can it be removed: the registered silent command keeps the entry and
# the shortcuts, and ends with exit code 2.
registered_command QuietUninstallString
[[ $status == 2 ]] || fail "silent uninstall of an .exe that cannot be removed: exit code $status, not 2"
[[ -f $programs/tilvornade.exe && -f $shortcut && -f $controls_link && $(entry_value DisplayVersion) == 0.9.0 ]] ||
  fail "an uninstall that could not remove the game left: $(state)"
stop_group "$hold_pid"
hold_pid=''
timeout 60 wineserver -w || true
pass "silent uninstall of an .exe that cannot be removed: exit code 2, entry and shortcuts kept"

# And once nothing holds it, the registered interactive command removes
# the game, its entry and its shortcuts before it ends with exit code 0; the
# rest of what the install made (uninstall.exe, the folder,
# %LOCALAPPDATA%\Programs) and the uninstaller's folders in %TEMP% follow
# within 3 s.
run_setup /S
[[ $status == 0 && $(state) == "$complete" ]] || fail "reinstall: exit code $status, $(state)"
[[ $(entry_value CreatedFolder) == "${win_programs%\\*}" ]] ||
  fail "the entry names '$(entry_value CreatedFolder)' as the folder the install made"
find "$temp" -mindepth 1 -maxdepth 1 \( -name 'ns*.tmp' -o -name '~nsu*.tmp' \) -exec rm -rf {} +
start_wizard UninstallString uninstaller "Uninstall Tilvornade"
xdotool key Return  # Uninstall
until_true 300 dialog_shows "Uninstallation Complete" || fail "the uninstall did not complete: $(dialogs)"
xdotool key Return  # Close
wait_exit "$setup_pid" 30 || fail "the uninstaller did not end after Close: $(dialogs)"
setup_pid=''
[[ $status == 0 ]] || fail "the registered interactive uninstall ended with exit code $status"
[[ $(state) == "files=[uninstall.exe ] entry=[] links=[]" || $(state) == "$nothing" ]] ||
  fail "the registered interactive uninstall ended with: $(state)"
expect_cleaned_up "interactive uninstall" "$local_programs"
pass "the registered interactive uninstall: exit code 0 with the game, its entry and shortcuts gone; uninstall.exe, the folder, %LOCALAPPDATA%\\Programs and the uninstaller's temporary folders $cleaned_ms ms later"
