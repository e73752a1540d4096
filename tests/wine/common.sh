# shellcheck shell=bash disable=SC2034,SC2154  # sets variables for the caller, and reads its windows, work, scratch, controls and artifacts
# Sourced by the Wine suites (run.sh, desktop.sh, pointer.sh) after
# frames.sh: the programs of the Windows build, a Wine prefix of the run's
# own, its clean-up, the probe, where the installer puts the game, and the
# game's help box.

# absolute PATH: PATH from the root. Wine wants absolute paths (its prefix,
# and Z: paths to the host's files).
absolute() { [[ $1 == /* ]] && printf '%s' "$1" || printf '%s/%s' "$PWD" "$1"; }

# find_windows_programs: sets game, probe, setup and zip from windows, the
# cross build, which must hold one installer and one zip.
find_windows_programs() {
  local setups zips
  game=$windows/app/tilvornade.exe
  probe=$windows/tests/wine/probe/tv_wine_probe.exe
  shopt -s nullglob
  setups=("$windows"/packaging/windows/tilvornade-*-setup.exe)
  zips=("$windows"/packaging/windows/tilvornade-*-windows-x64.zip)
  shopt -u nullglob
  [[ ${#setups[@]} -eq 1 && ${#zips[@]} -eq 1 ]] ||
    fail "want one installer and one zip in $windows/packaging/windows"
  setup=${setups[0]} zip=${zips[0]}
}

# need_files FILE...: each FILE is there, or the script ends.
need_files() {
  local file
  for file; do
    [[ -f $file ]] || fail "$file is missing"
  done
}

# start_wine_run NAME GROUP...: scratch, a folder of this run's own in work
# named after NAME, with a 64-bit prefix there (make_prefix makes it); at the
# end Wine's processes go, then the process groups in the variables GROUP...
# (frames.sh's stop_on_exit), then scratch. A command that fails where no
# check expected it still says where.
start_wine_run() {
  mkdir -p "$work"
  scratch=$(mktemp -d "$work/$1.XXXXXX")
  shift
  export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Japanese names on Wine's command line and in its output.
  export LC_ALL=C.UTF-8
  unset DISPLAY WAYLAND_DISPLAY
  stop_on_exit "$@"
  trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR
}
# Every Windows process of the prefix, and its wineserver, before the groups.
clean_up_first() { if [[ -d ${WINEPREFIX:-} ]]; then wineserver -k 2>/dev/null || true; fi; }

# make_prefix: the fresh prefix, and how long it took.
make_prefix() {
  local start=$SECONDS
  timeout 300 wine wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the prefix"
  timeout 120 wineserver -w || true
  pass "fresh Wine prefix in $((SECONDS - start)) s ($(wine --version))"
}

# end_wine: every Windows process of the prefix ended, and its wineserver
# gone, so the next program starts with the prefix's settings read afresh.
end_wine() {
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w || true
}

# A Windows path for a file of the host (Wine's Z: drive is /).
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Wine's console ends the probe's lines with CR LF.
run_probe() { timeout 60 wine "$probe" "$@" | tr -d '\r'; }
# probe_value NAME: NAME's value in what `run_probe window` wrote to
# $scratch/window.txt.
probe_value() { sed -n "s/^$1=//p" "$scratch/window.txt"; }

# until_true TENTHS COMMAND...: true once COMMAND is, trying for TENTHS/10 s.
until_true() {
  local tries=$1 i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# minimised_is 0|1: whether Windows holds the game's window minimised.
minimised_is() { run_probe window | grep -qx "minimised=$1"; }

# The game's menu state, as the probe reads it: closed, open or selected.
menu_state() { run_probe menu | sed -n 's/^menu=//p'; }
menu_is() { [[ $(menu_state) == "$1" ]]; }
# expect_system_menu: Alt+Space stays with the system and opens the system
# menu. Escape closes the popup, a second one leaves the menu; both go to the
# menu, not to the game.
expect_system_menu() {
  menu_is closed || fail "the game is in menu mode before Alt+Space: $(menu_state)"
  send_keys 30 "alt+space=18,32"
  until_true 50 menu_is open || fail "Alt+Space did not open the system menu: $(menu_state)"
  xdotool key Escape
  until_true 50 menu_is selected || fail "Escape did not close the system menu's popup: $(menu_state)"
  xdotool key Escape
  until_true 50 menu_is closed || fail "a second Escape did not leave the menu: $(menu_state)"
}

# installed_places: sets programs (the folder the installer puts the game
# in), shortcut (its Start-menu entry) and key (its entry among the
# installed programs) for the prefix's user.
installed_places() {
  local user home
  user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
  [[ -n $user ]] || fail "no Windows user name"
  home=$WINEPREFIX/drive_c/users/$user
  programs=$home/AppData/Local/Programs/Tilvornade
  shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tilvornade.lnk"
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilvornade'
}

# help_shown: the game's help box is up; its report in $scratch/help.out,
# its text in $scratch/help.txt.
help_shown() {
  run_probe help "$(winpath "$scratch/help.txt")" >"$scratch/help.out" 2>/dev/null &&
    grep -qx 'help=shown' "$scratch/help.out"
}
help_gone() { run_probe help "$(winpath "$scratch/help.txt")" | grep -qx 'help=none'; }
help_value() { sed -n "s/^$1=//p" "$scratch/help.out"; }
# expect_help WHAT: F1 has opened the help box; it holds every character of
# the controls in lines of their own, its second column lined up, in a font
# with a glyph for each, with the information icon and OK, wholly on the
# screen, and the game's window takes nothing meanwhile. A picture of the
# screen is kept in artifacts as help-WHAT.png.
expect_help() {
  local what=$1 shown wanted
  until_true 150 help_shown || fail "$what: no help box within 15 s after F1: $(cat "$scratch/help.out")"
  [[ $(help_value title) == "$game_name" ]] || fail "$what: the help box's title is '$(help_value title)'"
  [[ $(help_value game_enabled) == 0 ]] || fail "$what: the game's window takes input under the help box"
  [[ $(help_value icon) == 1 && $(help_value button) == OK ]] ||
    fail "$what: icon $(help_value icon), button '$(help_value button)'"
  [[ $(help_value on_screen) == 1 ]] || fail "$what: the help box at $(help_value box) is not wholly on the screen"
  shown=$(tr -d ' \t\r\n' <"$scratch/help.txt") wanted=$(tr -d ' \t\r\n' <"$controls")
  [[ -n $wanted && $shown == "$wanted" ]] || fail "$what: the help box shows: $(head -c 300 "$scratch/help.txt")"
  [[ $(help_value lines) == $(wc -l <"$controls") ]] ||
    fail "$what: the help box has $(help_value lines) lines, the controls $(wc -l <"$controls")"
  [[ $(help_value first_line) == 0 ]] || fail "$what: the help box opens at line $(help_value first_line)"
  [[ $(help_value last_line_shown) == 1 || $(help_value scroll) == 1 ]] ||
    fail "$what: some lines are cut off and there is no scroll bar"
  [[ $(help_value columns) =~ ^[0-9]+$ ]] ||
    fail "$what: the second column starts at x = $(help_value columns), not at one place"
  [[ $(help_value missing) == 0 ]] ||
    fail "$what: the help's font $(help_value face) lacks $(help_value missing) of its characters"
  [[ -z $artifacts ]] || import -silent -window root "$artifacts/help-$what.png" ||
    fail "$what: cannot take a picture of the help box"
  pass "$what: the help box at $(help_value box) shows every character of the controls in $(help_value lines) lines, the second column at x = $(help_value columns), in $(help_value face), scroll bar $(help_value scroll), the game's window disabled"
}
# close_help WHAT KEY: KEY closes the help box.
close_help() {
  xdotool key "$2"
  until_true 100 help_gone || fail "$1: $2 did not close the help box"
  pass "$1: $2 closed the help box"
}
