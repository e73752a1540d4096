#!/usr/bin/env bash
# The Windows game under Wine in a real window on a private Xvfb display (no
# window manager), then its installer: silent installs and uninstalls by the
# commands the entry registers, with the folders the install made or found,
# the Start-menu entry of the controls, and the pages (the licence, the
# space required, the last page's picture and boxes, what Finish starts).
# Every picture of the game taken from the X server is compared pixel for
# pixel with the frame the headless reference draws for the same keys, in two
# font cases:
#   table  no font replacement: none of the game's Windows fonts exists
#          under Wine, so the game draws its built-in texts and the whole
#          frame must equal tv_render_keys's;
#   gdi    Wine's replacement maps ＭＳ Ｐゴシック to IPAPGothic: GDI draws the
#          texts, so the frame must equal the reference's frame without
#          texts, with each text as GDI draws it pasted at its place.
#   run.sh WINDOWS_BUILD RENDER_KEYS WINE_FRAMES WORK_DIR [ARTIFACT_DIR]
# WINDOWS_BUILD is the cross build (platform/win32/build.sh), RENDER_KEYS
# tv_render_keys, WINE_FRAMES tv_wine_frames; the Wine prefix is made once,
# in WORK_DIR, and removed at the end. With ARTIFACT_DIR, pictures of the
# window are kept there, and on a failure the expected and actual ones.
set -Eeuo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

arguments 4 5 $#
# The source tree: the licence and the pictures the installer shows.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows=$(absolute "$1") render_keys=$(absolute "$2") frames=$(absolute "$3")
work=$(absolute "$4") artifacts=${5:+$(absolute "$5")}
need_programs wine wineserver winepath Xvfb xdotool xwininfo xprop xmodmap xset xmessage import \
  convert setsid timeout cmp strings
find_windows_programs
need_files "$game" "$probe" "$dialog_texts" "$render_keys" "$frames"
if [[ -n $artifacts ]]; then
  mkdir -p "$artifacts"
  rm -f "$artifacts"/*-expected.png "$artifacts"/*-actual.png
fi

read_facts

start_wine_run wine-run cover_pid game_pid small_pid setup_pid xvfb_pid

# ---- The prefix, once -------------------------------------------------------

make_prefix

# ---- Start-up without a display ---------------------------------------------

# The game must end by itself with code 1 and say why (the message box has
# nowhere to go; standard error does).
status=0
timeout 60 wine "$game" >"$scratch/nodisplay.out" 2>"$scratch/nodisplay.err" </dev/null || status=$?
[[ $status -ne 124 ]] || fail "no display: the game did not end within 60 s"
[[ $status -eq 1 ]] || fail "no display: exit code $status, not 1"
grep -qF "$game_name: " "$scratch/nodisplay.err" ||
  fail "no display: no message on stderr (got: $(cat "$scratch/nodisplay.err"))"
pass "start without a display: exit code 1, stderr: $(head -n 1 "$scratch/nodisplay.err")"
end_wine

# ---- A display of our own ---------------------------------------------------

private_display 1280x1024x24
pass "Xvfb on $DISPLAY"
xset r on
xset r rate 250 30

# ---- The .exe and the zip ---------------------------------------------------

run_probe exe "$(winpath "$game")" >"$scratch/exe.txt" || fail "the probe cannot read the .exe"
exe_value() { sed -n "s/^$1=//p" "$scratch/exe.txt"; }
# Every size Windows asks for, each Windows' own reading of its entry equal
# to the built-in picture of that size; 256 as PNG.
check_icons() {  # check_icons WHAT
  [[ $(exe_value icon_sizes) == 16,20,24,32,40,48,64,256 ]] ||
    fail "$1: icon sizes $(exe_value icon_sizes)"
  [[ $(exe_value icon_formats) == bmp,bmp,bmp,bmp,bmp,bmp,bmp,png ]] ||
    fail "$1: icon formats $(exe_value icon_formats)"
  [[ $(exe_value icon_pictures) == same,same,same,same,same,same,same,same ]] ||
    fail "$1: icon pictures $(exe_value icon_pictures)"
}
check_icons "the .exe"
[[ $(exe_value manifest) == present ]] || fail "no manifest in the .exe"
version=$(exe_value ProductVersion)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ && $(exe_value FileVersion) == "$version" ]] ||
  fail "version information: $(tr '\n' ' ' <"$scratch/exe.txt")"
[[ $(exe_value ProductName) == Tilvornade && $(exe_value OriginalFilename) == tilvornade.exe ]] ||
  fail "version strings: $(tr '\n' ' ' <"$scratch/exe.txt")"
pass ".exe: icons 16 to 256, each the built-in picture, manifest, version $version"
run_probe exe "$(winpath "$setup")" >"$scratch/exe.txt" || fail "the probe cannot read the installer"
check_icons "the installer"
pass "installer: icons 16 to 256, each the built-in picture"
# Linked statically: nothing but Windows' own DLLs (msvcrt is the C runtime
# every Windows has).
command -v x86_64-w64-mingw32-objdump >/dev/null || fail "x86_64-w64-mingw32-objdump not found"
dlls=$(x86_64-w64-mingw32-objdump -p "$game" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
[[ $dlls == "GDI32.DLL IMM32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL " ]] || fail "the .exe imports $dlls"
pass ".exe imports only $dlls"
# The header: subsystem 6.1 (the calls it makes and the Windows versions its
# manifest names), terminal-server aware, and no link time, so two builds
# of one commit are the same bytes.
header=$(x86_64-w64-mingw32-objdump -p "$game")
header_value() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$header"; }
[[ $(header_value MajorSubsystemVersion) == 6 && $(header_value MinorSubsystemVersion) == 1 ]] ||
  fail "the .exe's subsystem version is $(header_value MajorSubsystemVersion).$(header_value MinorSubsystemVersion), not 6.1"
grep -q 'TERMINAL_SERVICE_AWARE' <<<"$header" || fail "the .exe is not terminal-server aware"
[[ $(grep -m1 '^Time/Date' <<<"$header") == *'1970'* ]] ||
  fail "the .exe carries its link time: $(grep -m1 '^Time/Date' <<<"$header")"
pass ".exe: subsystem 6.1, terminal-server aware, no link time"
[[ $zip == */tilvornade-$version-windows-x64.zip ]] || fail "zip name $zip"
listing=$(cd "$scratch" && cmake -E tar tf "$zip" | sort | tr '\n' ' ')
[[ $listing == "Tilvornade/ Tilvornade/LICENSE.txt Tilvornade/README.txt Tilvornade/tilvornade.exe " ||
  $listing == "Tilvornade/LICENSE.txt Tilvornade/README.txt Tilvornade/tilvornade.exe " ]] ||
  fail "zip holds: $listing"
pass "zip holds the game, README.txt and LICENSE.txt"
# Its README tells the controls from the one source, in Windows line ends.
controls=$windows/controls/controls.txt
[[ -s $controls ]] || fail "no controls table in the Windows build"
mkdir -p "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$zip" Tilvornade/README.txt)
tr -d '\r' <"$scratch/zip/Tilvornade/README.txt" >"$scratch/readme.txt"
grep -q $'\r$' "$scratch/zip/Tilvornade/README.txt" || fail "README.txt has no Windows line ends"
! grep -q '@[A-Z_]*@' "$scratch/readme.txt" || fail "README.txt keeps a placeholder"
grep -qxFf "$controls" "$scratch/readme.txt" &&
  [[ $(grep -cxFf "$controls" "$scratch/readme.txt") -eq $(wc -l <"$controls") ]] ||
  fail "README.txt does not hold the controls table"
pass "README.txt holds the controls table"

# ---- One game session -------------------------------------------------------

window='' codes=() font_case=''

# scale FILE: each pixel of a frame as a factor by factor square.
scale() {
  ((frame_factor == 1)) && return 0
  convert -size ${width}x$height -depth 8 "rgb:$1" -scale $((frame_factor * 100))% -depth 8 "rgb:$1.scaled" &&
    mv "$1.scaled" "$1"
}
# expected_frame FILE: in the table case the reference itself; in the gdi
# case the reference without texts and GDI's texts pasted in; at the
# session's factor.
expected_frame() {
  if [[ $font_case == table ]]; then
    reference "$1"
  else
    printf '%s\n' "${codes[@]}" >"$scratch/keys.txt"
    "$frames" gdi-frame "$1" --keys "$scratch/keys.txt" "$scratch/gdi" || fail "tv_wine_frames failed"
  fi
  scale "$1" || fail "cannot scale the expected frame"
}

gdi_objects() {
  run_probe gdi >"$scratch/gdi.txt" || fail "the probe cannot count GDI objects"
  sed -n 's/^gdi_objects=//p' "$scratch/gdi.txt"
}

# check_window_icons WHAT SMALL BIG: the window's small and big icon, of
# SMALL and BIG pixels, each the built-in picture of its size.
check_window_icons() {
  xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$scratch/icon.txt" ||
    fail "$1: no window icon"
  "$frames" icon "$scratch/icon.txt" "$2" "$3" >"$scratch/icon.out" ||
    fail "$1: window icon: $(tr '\n' ' ' <"$scratch/icon.out")"
}

close_with_alt_f4() {
  xdotool key alt+F4
  local status
  wait_exit "$game_pid" 10 || fail "$font_case: the game did not end within 10 s of Alt+F4"
  game_pid=''
  [[ $status == 0 ]] || fail "$font_case: the game ended with exit code $status after Alt+F4"
  ! xwininfo -id "$window" >/dev/null 2>&1 || fail "$font_case: the window outlived the game"
  pass "$font_case: Alt+F4 closed the game with exit code 0"
}

play_session() {  # play_session CASE
  font_case=$1 frame_session=$1
  codes=()
  # Which text source the front end takes in this case.
  rm -rf "$scratch/gdi"
  mkdir -p "$scratch/gdi"
  run_probe fonts "$(winpath "$scratch/gdi")" >"$scratch/fonts.txt" || fail "the font probe failed"
  local source
  source=$(sed -n 's/^source=//p' "$scratch/fonts.txt")
  [[ $source == "$font_case" ]] ||
    fail "$font_case: the front end would draw with '$source': $(tr '\n' ';' <"$scratch/fonts.txt")"
  pass "$font_case: font checks: $(grep '^check' "$scratch/fonts.txt" | tr '\n' ';')"
  if [[ $font_case == gdi ]]; then
    # Grey smoothing, never ClearType's colour fringes, which the frame
    # would keep and factor 2 would double.
    [[ $(sed -n 's/^text_smoothing=//p' "$scratch/fonts.txt") == grey ]] ||
      fail "gdi: the texts are smoothed '$(sed -n 's/^text_smoothing=//p' "$scratch/fonts.txt")', not in grey"
    pass "gdi: the texts are smoothed in grey"
  fi

  setsid wine "$game" >"$scratch/game.log" 2>&1 </dev/null &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$game_name\$" | head -n 1) || true
  [[ -n $window ]] || fail "$font_case: no visible window named $game_name within 60 s"

  # The window from inside Windows...
  run_probe window >"$scratch/window.txt" || fail "the window probe failed"
  [[ $(probe_value caption) == "$game_name" ]] || fail "caption: $(probe_value caption)"
  [[ $(probe_value caption_bar) == 1 && $(probe_value system_menu) == 1 &&
    $(probe_value minimise_box) == 1 && $(probe_value maximise_box) == 0 &&
    $(probe_value sizing_border) == 0 ]] ||
    fail "border: $(grep -E 'caption_bar|menu|box|border' "$scratch/window.txt" | tr '\n' ' ')"
  [[ $(probe_value window_left) == "$left" && $(probe_value window_top) == "$top" ]] ||
    fail "window at ($(probe_value window_left), $(probe_value window_top)), not ($left, $top)"
  [[ $(probe_value client_width) == "$width" && $(probe_value client_height) == "$height" &&
    $(probe_value outer_matches_client) == 1 ]] ||
    fail "client area $(probe_value client_width)x$(probe_value client_height)"
  pass "$font_case: caption $game_name, system menu and minimise only, window at ($left, $top), client ${width}x$height"
  # ...and from the X server: the client area where Windows says, fixed.
  local info
  info=$(xwininfo -id "$window")
  [[ $info == *"Absolute upper-left X:  $(probe_value client_left)"* &&
    $info == *"Absolute upper-left Y:  $(probe_value client_top)"* &&
    $info == *"Width: $width"* && $info == *"Height: $height"* ]] ||
    fail "X window: $(grep -E 'Absolute|Width|Height' <<<"$info" | tr '\n' ' ')"
  local hints
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  [[ $hints == *"minimum size: $width by $height"* && $hints == *"maximum size: $width by $height"* ]] ||
    fail "the size hints do not fix the size: $hints"
  # The small and the big icon of 96 dpi, each its own picture.
  check_window_icons "$font_case" 16 32
  pass "$font_case: X window ${width}x$height, size fixed by its hints, icons of 16 and 32 are the built-in ones"

  expect_frame "title"
  keep_picture "title"
  if [[ $font_case == gdi ]]; then
    # GDI's IPAPGothic is not the table's pixels: the texts really came
    # through GDI.
    reference "$scratch/table.rgb"
    ! cmp -s "$scratch/table.rgb" "$scratch/actual.rgb" ||
      fail "gdi: the title shows the built-in texts, not GDI's"
  fi

  # Keys reach a Wine window only once it has the focus; NumLock latches
  # only then too.
  xdotool windowfocus --sync "$window"
  if numlock on; then xdotool key Num_Lock; fi
  numlock off || fail "cannot turn NumLock off"

  # With NumLock off the keypad arrows are arrows.
  after_step() { [[ $1 != put-down ]] || keep_picture "play"; }
  play_steps play
  # Alt, like Shift, is a key of its own and leaves the code of Z alone; with
  # Alt the key comes as WM_SYSKEYDOWN and still reaches the game.
  step "store-mode-with-alt" "alt+z=18,90"
  step "store" "Return=13"
  step "move-mode-f11" "F11=122"
  # Keypad 0 with NumLock on is keypad 0; with Shift it is Insert, as
  # everywhere on Windows, and changes nothing.
  send_keys 30 "Num_Lock=144"
  numlock on || fail "NumLock did not come on"
  step "shift-keypad-0-is-insert" "shift+#KP_Insert=16,45" "Up=38"
  step "numlock-keypad-0-title" "#KP_Insert=96"
  step "numlock-off-start" "Num_Lock=144" "Return=13"
  numlock off || fail "NumLock did not go off"
  step "digit-0-title" "0=48"

  expect_system_menu
  pass "$font_case: Alt+Space opens the system menu, Escape closes it"
  step "key-after-system-menu" "Return=13"

  # ---- A flood of keys, and no GDI object per frame ----

  # The same 400 keys as the Linux test (make_flood).
  make_flood
  local before after
  before=$(gdi_objects)
  send_keys 0 "${flood[@]}"
  expect_frame "flood-of-400-keys"
  after=$(gdi_objects)
  [[ -n $before && $before == "$after" ]] ||
    fail "$font_case: GDI objects of the game: $before before 400 keys, $after after"
  pass "$font_case: the game holds $before GDI objects before and after 400 keys and frames"

  # ---- Auto-repeat ----

  expect_auto_repeat

  # ---- Covered and uncovered, minimised and restored ----

  expect_repaint_after_cover

  # Minimised as Windows sees it: with no window manager on the display,
  # Wine leaves the X window mapped.
  run_probe minimise >/dev/null || fail "cannot minimise the window"
  until_true 50 minimised_is 1 || fail "$font_case: the window never became minimised"
  run_probe restore >/dev/null || fail "cannot restore the window"
  until_true 50 minimised_is 0 || fail "$font_case: the window stayed minimised after restoring"
  timeout 20 xdotool search --sync --onlyvisible --name "^$game_name\$" >/dev/null ||
    fail "the window did not come back"
  window=$(xdotool search --onlyvisible --name "^$game_name\$" | head -n 1)
  expect_frame "minimised-and-restored"
  # The repaints ran no game logic: the next key acts on the state as it was.
  xdotool windowfocus --sync "$window"
  step "key-after-repaints" "Up=38"

  close_with_alt_f4
}

play_session table

# ---- A dense screen ---------------------------------------------------------

# At 192 dpi the frame is shown at twice its size, each pixel a sharp 2 by 2
# square, the window still at (268, 175): the 1280 by 1024 screen has room.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null ||
    fail "cannot set the density to $1 dpi"
  end_wine
}
set_dpi 192
frame_factor=2 font_case=table frame_session=table codes=()
setsid wine "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$game_name\$" | head -n 1) || true
[[ -n $window ]] || fail "192 dpi: no visible window named $game_name within 60 s"
run_probe window >"$scratch/window.txt" || fail "the window probe failed"
[[ $(probe_value client_width) == $((2 * width)) && $(probe_value client_height) == $((2 * height)) &&
  $(probe_value window_left) == "$left" && $(probe_value window_top) == "$top" ]] ||
  fail "192 dpi: client $(probe_value client_width)x$(probe_value client_height) at ($(probe_value window_left), $(probe_value window_top))"
pass "192 dpi: client area $((2 * width))x$((2 * height)), window at ($left, $top)"
# The window's icons follow the density: 32 and 64 pixels.
check_window_icons "192 dpi" 32 64
pass "192 dpi: the window's icons are the built-in ones of 32 and 64"
expect_frame "title-at-192-dpi"
xdotool windowfocus --sync "$window"
step "start-at-192-dpi" "Return=13"
keep_picture "play-at-192-dpi"
close_with_alt_f4
frame_factor=1
set_dpi 96

# ---- A small screen ---------------------------------------------------------

# On a 640 by 480 screen the window at (268, 175) would hang off the bottom:
# it moves up just enough, and no further to the side than it must.
start_private_xvfb "$scratch" -screen 0 640x480x24 -dpi 96 -nolisten tcp -noreset || true
small_pid=$XVFB_PID
[[ -n $XVFB_DISPLAY ]] || fail "the small Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"
DISPLAY=$XVFB_DISPLAY setsid wine "$game" >"$scratch/game.log" 2>&1 </dev/null &
game_pid=$!
small_window=$(DISPLAY=$XVFB_DISPLAY timeout 60 xdotool search --sync --onlyvisible --name "^$game_name\$" |
  head -n 1) || true
[[ -n $small_window ]] || fail "small screen: no visible window named $game_name within 60 s"
DISPLAY=$XVFB_DISPLAY run_probe window >"$scratch/window.txt" || fail "the window probe failed"
outer_width=$(probe_value window_width) outer_height=$(probe_value window_height)
[[ $(probe_value window_left) == "$left" && $(probe_value window_top) == $((480 - outer_height)) &&
  $((left + outer_width)) -le 640 && $(probe_value client_width) == "$width" ]] ||
  fail "small screen: a ${outer_width}x$outer_height window at ($(probe_value window_left), $(probe_value window_top))"
pass "small screen: the ${outer_width}x$outer_height window moved to ($left, $((480 - outer_height)))"
stop_group "$game_pid"
game_pid=''
end_wine
stop_group "$small_pid"
small_pid=''

LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
  /t REG_SZ /d IPAPGothic /f >/dev/null || fail "cannot set the font replacement"
play_session gdi

# ---- The installer ----------------------------------------------------------

installed_places
[[ ! -e $programs ]] || fail "the programs folder exists before the install"
# A fresh prefix has no %LOCALAPPDATA%\Programs: the installer makes it.
[[ ! -e $local_programs ]] || rmdir "$local_programs" ||
  fail "$local_programs is there before the install, and not empty"

timeout 120 wine "$setup" /S || fail "the silent install failed"
timeout 60 wineserver -w || true
expected="LICENSE.txt README.txt tilvornade.exe uninstall.exe "
[[ -d $programs ]] || fail "the silent install made no folder $programs"
got=$(ls "$programs" | sort | tr '\n' ' ')
[[ $got == "$expected" ]] || fail "installed files: '$got', not '$expected'"
cmp -s "$programs/tilvornade.exe" "$game" || fail "the installed game is not the one built"
[[ -f $shortcut ]] || fail "no Start-menu shortcut"
wine reg query "$key" >"$scratch/reg.txt" 2>/dev/null || fail "no entry in the installed programs"
[[ $(entry_value DisplayName) == Tilvornade && $(entry_value DisplayVersion) == "$version" ]] ||
  fail "uninstall entry: $(tr -d '\r' <"$scratch/reg.txt" | tr '\n' ' ')"
# Both commands run the uninstaller where it lies, so whoever runs them gets
# its own exit code.
[[ $(entry_value UninstallString) == "\"$win_programs\\uninstall.exe\" _?=$win_programs" &&
  $(entry_value QuietUninstallString) == "\"$win_programs\\uninstall.exe\" /S _?=$win_programs" ]] ||
  fail "uninstall commands: $(entry_value UninstallString) / $(entry_value QuietUninstallString)"
[[ $(entry_value CreatedFolder) == "${win_programs%\\*}" ]] ||
  fail "the entry names '$(entry_value CreatedFolder)' as the folder the install made, not ${win_programs%\\*}"
pass "silent install: $got, Start-menu shortcut, uninstall entry for version $version, the commands with _?=, %LOCALAPPDATA%\\Programs recorded as made by it"

# The controls beside the game in the Start menu: Notepad with README.txt.
[[ -f $controls_link ]] || fail "no Start-menu entry 'Tilvornade controls'"
strings -a "$controls_link" | grep -qixF 'C:\windows\notepad.exe' ||
  fail "the controls entry does not start Notepad: $(strings -a "$controls_link" | tr '\n' ' ')"
strings -a -el "$controls_link" | grep -qF "\"$win_programs\\README.txt\"" ||
  fail "the controls entry does not open README.txt: $(strings -a -el "$controls_link" | tr '\n' ' ')"
notepad_count() { run_probe processes notepad.exe | sed -n 's/^processes=//p'; }
[[ $(notepad_count) == 0 ]] || fail "Notepad runs before the controls entry is opened"
wine start /unix "$controls_link" >/dev/null 2>&1 || fail "the controls entry cannot be opened"
notepad=$(timeout 30 xdotool search --sync --onlyvisible --name '^README\.txt - Notepad$' | head -n 1) || true
[[ -n $notepad && $(notepad_count) == 1 ]] ||
  fail "opening the controls entry showed no Notepad with README.txt ($(notepad_count) Notepad running)"
wine taskkill /im notepad.exe >/dev/null 2>&1 || true
until_true 100 eval '[[ $(notepad_count) == 0 ]]' || fail "Notepad did not close"
pass "the Start-menu entry 'Tilvornade controls' opens $win_programs\\README.txt in Notepad"

# A second install into the same folder made no folder: the record of the
# first stays.
timeout 120 wine "$setup" /S || fail "the second silent install failed"
timeout 60 wineserver -w || true
[[ $(entry_value CreatedFolder) == "${win_programs%\\*}" ]] ||
  fail "after a second install the entry names '$(entry_value CreatedFolder)' as the folder made"
pass "a second install into the same folder keeps the record of the folder the first made"

# installed_now: the game, its entry and both Start-menu entries, in one
# line; the uninstaller's own exit code comes only once all of them are gone.
installed_now() {
  local part
  for part in "$programs/tilvornade.exe" "$shortcut" "$controls_link"; do
    [[ ! -e $part ]] || printf '%s ' "${part##*/}"
  done
  [[ -z $(entry_value DisplayName) ]] || printf 'entry'
}
# The registered silent command, exactly as written: it returns once the
# game, its entry and its shortcuts have gone, and the rest follows within
# 3 s, %LOCALAPPDATA%\Programs too, which the install made.
find "$temp" -mindepth 1 -maxdepth 1 \( -name 'ns*.tmp' -o -name '~nsu*.tmp' \) -exec rm -rf {} +
began=$(date +%s%3N)
registered_command QuietUninstallString
took=$(($(date +%s%3N) - began))
[[ $status == 0 ]] || fail "the registered silent uninstall ended with exit code $status: $(cat "$scratch/line.log")"
[[ -z $(installed_now) ]] || fail "the registered silent uninstall returned with these left: $(installed_now)"
expect_cleaned_up "silent uninstall" "$local_programs"
pass "the registered silent uninstall: exit code 0 after $took ms with the game, its entry and shortcuts gone; uninstall.exe, the folder, %LOCALAPPDATA%\\Programs and the uninstaller's temporary folders $cleaned_ms ms later"
timeout 60 wineserver -w || true

# /D= into a folder whose parent the install makes too, under one that was
# there before: the made ones go, the older one stays.
mkdir -p "$WINEPREFIX/drive_c/Games"
programs="$WINEPREFIX/drive_c/Games/Tile puzzles/Tilvornade" win_programs='C:\Games\Tile puzzles\Tilvornade'
command_line "\"$(winpath "$setup")\" /S /D=$win_programs"
[[ $status == 0 ]] || fail "the silent install with /D= ended with exit code $status"
timeout 60 wineserver -w || true
[[ -f $programs/tilvornade.exe && $(entry_value InstallLocation) == "$win_programs" &&
  $(entry_value CreatedFolder) == 'C:\Games\Tile puzzles' ]] ||
  fail "install with /D=$win_programs: $(ls "$programs" 2>&1 | tr '\n' ' '), at '$(entry_value InstallLocation)', made '$(entry_value CreatedFolder)'"
[[ $(entry_value QuietUninstallString) == "\"$win_programs\\uninstall.exe\" /S _?=$win_programs" ]] ||
  fail "with /D=: the silent command is $(entry_value QuietUninstallString)"
registered_command QuietUninstallString
[[ $status == 0 && -z $(installed_now) ]] ||
  fail "the registered silent uninstall with /D=: exit code $status, left: $(installed_now)"
expect_cleaned_up "silent uninstall with /D=" "$WINEPREFIX/drive_c/Games/Tile puzzles"
[[ -d $WINEPREFIX/drive_c/Games ]] || fail "the uninstall removed C:\\Games, which was there before"
pass "install with /D=$win_programs and uninstall: the folder and its parent, both made by the install, gone $cleaned_ms ms after exit code 0; C:\\Games, there before, stays"
timeout 60 wineserver -w || true

# %LOCALAPPDATA%\Programs there before, empty: it stays.
installed_places
mkdir -p "$local_programs"
timeout 120 wine "$setup" /S || fail "the silent install into an existing Programs folder failed"
timeout 60 wineserver -w || true
[[ $(entry_value CreatedFolder) == "$win_programs" ]] ||
  fail "with Programs there before, the entry names '$(entry_value CreatedFolder)' as the folder made"
registered_command QuietUninstallString
[[ $status == 0 && -z $(installed_now) ]] ||
  fail "the registered silent uninstall: exit code $status, left: $(installed_now)"
expect_cleaned_up "silent uninstall with Programs there before"
[[ -d $local_programs ]] || fail "the uninstall removed %LOCALAPPDATA%\\Programs, which was there before"
pass "with %LOCALAPPDATA%\\Programs there before, the uninstall removes only the game's folder ($cleaned_ms ms after exit code 0)"
timeout 60 wineserver -w || true
rmdir "$local_programs"

# uninstall.exe started by itself, as from Explorer: NSIS runs a copy of it
# from %TEMP%\~nsuN.tmp and the first process ends at once; the copy's end
# takes that folder with it too.
timeout 120 wine "$setup" /S || fail "the silent install failed"
timeout 60 wineserver -w || true
timeout 60 wine "$programs/uninstall.exe" /S || fail "uninstall.exe /S could not be started"
until_true 100 eval '[[ -z $(installed_now) && -z $(left_after_uninstall "$local_programs") ]]' ||
  fail "10 s after uninstall.exe /S, left: $(installed_now) $(left_after_uninstall "$local_programs")"
pass "uninstall.exe /S run by itself: the game, its entries, the folders the install made and the copy in %TEMP% gone"
timeout 60 wineserver -w || true

# ---- The installer's pages --------------------------------------------------

# Pictures of each page, taken from the X server: with no window manager,
# each dialog is an X window of its own, its client area where Windows says.
pages() { timeout 60 wine "$dialog_texts" | tr -d '\r'; }
# page_has TEXT: a control on the visible pages shows TEXT exactly.
page_has() { pages | grep -qF -- "$(printf '\ttext=%s' "$1")"; }
# control_line TEXT: the line of the control showing TEXT.
control_line() { pages | grep -F -- "$(printf '\ttext=%s' "$1")" | head -n 1; }
field() { tr '\t' '\n' | sed -n "s/^$1=//p"; }
# page_picture NAME: the whole screen, kept in artifacts.
page_picture() { [[ -z $artifacts ]] || import -silent -window root "$artifacts/installer-$1.png"; }

setsid wine "$setup" >"$scratch/setup.log" 2>&1 </dev/null &
setup_pid=$!
until_true 300 page_has "License Agreement" || fail "no licence page: $(pages)"
setup_window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tilvornade Setup' | head -n 1) || true
[[ -n $setup_window ]] || fail "no X window of the installer"
xdotool windowfocus --sync "$setup_window"
# The licence as one line a paragraph: the page wraps it to its own width.
licence=$(pages | grep -F $'\tclass=RichEdit' | field text)
wanted=$(awk 'BEGIN { RS = ""; ORS = "" } { gsub(/[ \t]*\n[ \t]*/, " "); print (NR > 1 ? "\\r\\n\\r\\n" : "") $0 } END { print "\\r\\n" }' \
  "$root/LICENSE")
[[ $licence == "$wanted" ]] || fail "the licence page shows: $licence"
page_picture licence
pass "the licence page holds LICENSE with each of its $(grep -o '\\r\\n\\r\\n' <<<"$licence" | wc -l | awk '{ print $1 + 1 }') paragraphs on one line"

xdotool key Return  # I Agree
until_true 100 page_has "Destination Folder" || fail "no folder page: $(pages)"
required=$(pages | sed -n 's/.*text=Space required: \([0-9.]*\) KB$/\1/p')
[[ $required =~ ^[0-9]+\.[0-9]$ ]] || fail "no 'Space required' in KB: $(pages | grep -F 'Space required')"
page_picture folder
xdotool key Return  # Install
until_true 300 page_has "Completing Tilvornade Setup" || fail "no last page: $(pages)"
# What the installed files take, in KiB rounded up, is what was shown.
bytes=$(find "$programs" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
kib=$(((bytes + 1023) / 1024))
[[ ${required%.*} == "$kib" ]] || fail "the folder page said $required KB, the installed files take $bytes bytes ($kib KiB)"
pass "the folder page's space required, $required KB, is what the installed files take: $bytes bytes"

# The last page: both boxes ticked, and the game's own picture, pixel for
# pixel, at its own size.
[[ $(control_line "Start Tilvornade" | field checked) == 1 &&
  $(control_line "Show the controls" | field checked) == 1 ]] ||
  fail "the last page's boxes: $(pages | grep -F 'class=Button' | tr '\n' ' ')"
picture=$root/packaging/artwork/installer-wizard.bmp
picture_rect=$(pages | grep -F $'\tclass=Static' | field rect | awk -F, '$3 - $1 == 164 && $4 - $2 == 314' | head -n 1)
[[ -n $picture_rect ]] || fail "no 164 by 314 picture on the last page: $(pages | grep -F 'class=Static' | tr '\n' ' ')"
IFS=, read -r picture_left picture_top _ <<<"$picture_rect"
import -silent -window root -crop "164x314+$picture_left+$picture_top" +repage -depth 8 "rgb:$scratch/picture.rgb" ||
  fail "cannot take a picture of the last page"
convert "$picture" -depth 8 "rgb:$scratch/wanted.rgb" || fail "cannot read $picture"
# The drawer's picture is the 32-pixel icon in squares of 5, centred on
# white.
convert "$root/packaging/artwork/icon-32.png" -background white -flatten \
  -scale 500% -gravity center -extent 164x314 -depth 8 "rgb:$scratch/icon.rgb" || fail "cannot scale the icon"
cmp -s "$scratch/wanted.rgb" "$scratch/icon.rgb" || fail "$picture is not the icon in squares of 5, centred on white"
page_picture finish
if ! cmp -s "$scratch/picture.rgb" "$scratch/wanted.rgb"; then
  [[ -z $artifacts ]] || convert -size 164x314 -depth 8 "rgb:$scratch/picture.rgb" "$artifacts/installer-picture-actual.png"
  fail "the last page's picture at ($picture_left, $picture_top) is not $picture"
fi
pass "the last page: 'Start Tilvornade' and 'Show the controls' ticked, the game's icon in squares of 5 at ($picture_left, $picture_top), pixel for pixel"

# Finish: the game starts, and Notepad shows the controls.
xdotool key Return
notepad=$(timeout 60 xdotool search --sync --onlyvisible --name '^README\.txt - Notepad$' | head -n 1) || true
[[ -n $notepad ]] || fail "Finish showed no controls: no Notepad with README.txt"
until_true 300 eval '[[ $(run_probe processes tilvornade.exe) == processes=1 ]]' || fail "Finish did not start the game"
wait_exit "$setup_pid" 30 || fail "the installer did not end after Finish"
setup_pid=''
[[ $status == 0 ]] || fail "the installer ended with exit code $status after Finish"
wine taskkill /im notepad.exe >/dev/null 2>&1 || true
run_probe close >/dev/null || true
until_true 200 eval '[[ $(run_probe processes tilvornade.exe) == processes=0 && $(notepad_count) == 0 ]]' ||
  fail "the game or Notepad did not close"
pass "Finish with both boxes ticked starts the game and shows README.txt in Notepad"
