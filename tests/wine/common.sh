# shellcheck shell=bash disable=SC2034,SC2154  # sets variables for the caller, and reads its windows, work, scratch, controls and artifacts
# Sourced by the Wine suites (run.sh, desktop.sh, pointer.sh, window.sh) after
# frames.sh: the programs of the Windows build, a Wine prefix of the run's
# own, its clean-up, the probe, where the installer puts the game, the
# commands its entry registers and what an uninstall leaves behind, and the
# game's help box.

# absolute PATH: PATH from the root. Wine wants absolute paths (its prefix,
# and Z: paths to the host's files).
absolute() { [[ $1 == /* ]] && printf '%s' "$1" || printf '%s/%s' "$PWD" "$1"; }

# read_suite_arguments ARG...: the arguments of the suites that play the
# game in a Wine prefix of their own (desktop.sh, pointer.sh, window.sh):
# WINDOWS_BUILD RENDER_KEYS WORK_DIR [ARTIFACT_DIR]. Sets windows,
# render_keys, work and artifacts (empty without) to absolute paths; with
# another count, shows the script's usage and ends it with 2.
read_suite_arguments() {
  arguments 3 4 $#
  windows=$(absolute "$1") render_keys=$(absolute "$2") work=$(absolute "$3")
  artifacts=${4:+$(absolute "$4")}
}

# find_windows_programs: sets game, probe, dialog_texts (the probe of the
# installer's pages), setup and zip from windows, the cross build, which
# must hold one installer and one zip.
find_windows_programs() {
  local setups zips
  game=$windows/app/tilvornade.exe
  probe=$windows/tests/wine/probe/tv_wine_probe.exe
  dialog_texts=$windows/tests/wine/probe/tv_wine_dialog_texts.exe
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
  # No menu entries or file types of the prefix's programs (the installer's
  # shortcuts among them) mirrored into the host's own menus.
  export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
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
# in), local_programs (its parent, %LOCALAPPDATA%\Programs), shortcut and
# controls_link (its Start-menu entries), temp (the user's %TEMP%) and key
# (its entry among the installed programs) for the prefix's user, and
# win_programs, programs as Windows names it.
installed_places() {
  local user home links
  user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
  [[ -n $user ]] || fail "no Windows user name"
  home=$WINEPREFIX/drive_c/users/$user
  local_programs=$home/AppData/Local/Programs
  programs=$local_programs/Tilvornade
  win_programs="C:\\users\\$user\\AppData\\Local\\Programs\\Tilvornade"
  links="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  shortcut="$links/Tilvornade.lnk"
  controls_link="$links/Tilvornade controls.lnk"
  temp=$(winepath -u "$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
  [[ -d $temp ]] || fail "no %TEMP% folder for $user: '$temp'"
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilvornade'
}

# entry_value NAME: the value NAME of the uninstall entry exactly as the
# registry holds it (spaces and quotes kept); empty where it is missing.
# Only reg's "Unable to find" means missing: a query that fails otherwise
# (on a busy machine, now and then) is tried again, and never read as an
# entry that is gone.
entry_value() {
  local out status tries
  for ((tries = 0; tries < 5; tries++)); do
    status=0
    out=$(wine reg query "$key" /v "$1" 2>&1) || status=$?
    if ((status == 0)); then
      tr -d '\r' <<<"$out" | sed -n "s/^    $1    REG_[A-Z_]*    //p"
      return 0
    fi
    [[ $out == *"Unable to find the specified registry"* ]] && return 0
    sleep 0.5
  done
  fail "cannot read $1 of the uninstall entry (exit code $status): $out"
}

# command_line LINE [setsid]: runs the Windows command line LINE as cmd runs
# a line of a batch file: it reaches the program as it stands (a /D= path
# with spaces unquoted, as NSIS wants it), and cmd waits for the program and
# hands on its exit code. Sets status. With setsid it runs in the background
# instead, in a process group of its own, and sets line_pid.
command_line() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$scratch/line.cmd"
  if [[ ${2:-} == setsid ]]; then
    setsid wine cmd /c "$(winpath "$scratch/line.cmd")" >"$scratch/line.log" 2>&1 </dev/null &
    line_pid=$!
    return 0
  fi
  status=0
  timeout 120 wine cmd /c "$(winpath "$scratch/line.cmd")" >"$scratch/line.log" 2>&1 || status=$?
}
# registered_command NAME [setsid]: command_line with the command the entry
# holds as NAME (UninstallString, QuietUninstallString), exactly as written,
# as Windows runs it.
registered_command() {
  local line
  line=$(entry_value "$1")
  [[ -n $line ]] || fail "the uninstall entry has no $1"
  command_line "$line" "${2:-}"
}

# nsis_temp: the folders an installer or uninstaller keeps in %TEMP% while it
# runs (its plugins, nsXXXX.tmp; the uninstaller's copy of itself,
# ~nsuN.tmp), one a line.
nsis_temp() { find "$temp" -mindepth 1 -maxdepth 1 \( -name 'ns*.tmp' -o -name '~nsu*.tmp' \) -printf '%f\n'; }

# left_after_uninstall FOLDER...: what of the installed folder, of the
# folders FOLDER... and of the uninstaller's folders in %TEMP% is still
# there, in one line; empty once all of it has gone.
left_after_uninstall() {
  local folder
  for folder in "$programs" "$@"; do
    [[ ! -e $folder ]] || printf '%s ' "${folder#"$WINEPREFIX/"}"
  done
  nsis_temp | tr '\n' ' '
}

# expect_cleaned_up WHAT FOLDER...: the installed folder, the folders
# FOLDER... and the uninstaller's folders in %TEMP% all go within 3 s of the
# uninstaller's end (call it as soon as it has ended); sets cleaned_ms, how
# long that took.
expect_cleaned_up() {
  local what=$1 began now left
  shift
  began=$(date +%s%3N)
  while true; do
    left=$(left_after_uninstall "$@")
    now=$(date +%s%3N)
    [[ -n $left ]] || break
    ((now - began <= 3000)) || fail "$what: 3 s after the uninstaller ended, these are left: $left"
    sleep 0.1
  done
  cleaned_ms=$((now - began))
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

# ---- The virtual desktop ----------------------------------------------------

# use_virtual_desktop: every program of the prefix opens in one virtual
# desktop from now on, as `wine explorer /desktop=tilvornade,800x600 PROGRAM`
# would open it; the probe runs there too, so it sees the same windows.
use_virtual_desktop() {
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d tilvornade /f >/dev/null
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v tilvornade /t REG_SZ /d 800x600 /f \
    >/dev/null
}
game_window_shown() {
  run_probe window >"$scratch/window.txt" 2>"$scratch/window.err" &&
    grep -q '^visible=1' "$scratch/window.txt"
}
# game_processes: how many game processes run.
game_processes() { run_probe processes tilvornade.exe | sed -n 's/^processes=//p'; }
# The desktop's own X window, as xdotool searches for it by name.
desktop_window_name='^tilvornade - Wine desktop$'
# start_desktop_game EXE: the game in the desktop; sets game_pid. The probe
# looks for its window only once the desktop's window is there: started
# together, the game and the probe would both start the desktop's explorer.
start_desktop_game() {
  setsid wine "$1" >"$scratch/game.log" 2>&1 </dev/null &
  game_pid=$!
  local began=$SECONDS state="is still running"
  timeout 60 xdotool search --sync --name "$desktop_window_name" >/dev/null ||
    fail "no virtual desktop within 60 s; the game wrote: $(tail -c 600 "$scratch/game.log")"
  until_true 600 game_window_shown && return 0
  kill -0 "$game_pid" 2>/dev/null || state="has ended"
  fail "no game window after $((SECONDS - began)) s; the game's process $state; it wrote: $(tail -c 600 "$scratch/game.log"); the probe: $({ cat "$scratch/window.err" "$scratch/window.txt" 2>/dev/null || true; } | tail -c 400 | tr '\n' ' ')"
}
# use_desktop_screen: after start_desktop_game, sets desktop (the desktop's
# X window), desktop_x and desktop_y (where it stands on the screen) and
# client_x and client_y (desktop_client), and makes capture and send_pointer
# work on the screen: the desktop is one X window, and the game's client
# area is a part of it. A point outside that lies on the desktop's own
# window, which would take the release of a drag let go there but for the
# game's capture.
use_desktop_screen() {
  local info
  desktop=$(xdotool search --name "$desktop_window_name" | head -n 1) || true
  [[ -n $desktop ]] || fail "no virtual desktop window"
  info=$(xwininfo -id "$desktop")
  desktop_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  desktop_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  desktop_client
  capture() {
    import -silent -window root -crop "${width}x$height+$client_x+$client_y" +repage -depth 8 \
      "rgb:$1" 2>"$scratch/import.log" && [[ $(stat -c %s "$1") == $((width * height * 3)) ]]
  }
  send_pointer() {
    local event button x y count notch
    local -a words
    for event; do
      read -ra words <<<"$event"
      case ${words[0]} in
        down | up) x=${words[2]} y=${words[3]} ;;
        move) x=${words[1]} y=${words[2]} ;;
        wheel)
          x=${words[2]} y=${words[3]}
          ((words[1] % 120 == 0)) || fail "xdotool turns the wheel by whole notches only, not ${words[1]}"
          ;;
        *) fail "not a pointer event: $event" ;;
      esac
      xdotool mousemove $((client_x + x)) $((client_y + y))
      button=1
      [[ ${words[1]} == right ]] && button=3
      case ${words[0]} in
        down) xdotool mousedown "$button" ;;
        up) xdotool mouseup "$button" ;;
        wheel)
          count=$((words[1] / 120)) notch=4
          ((count < 0)) && count=$((-count)) notch=5
          xdotool click --repeat "$count" --delay 30 "$notch"
          ;;
      esac
      codes+=("$event")
    done
  }
}
# desktop_client: client_x and client_y, the screen point of the game's
# client area, from the window the probe last saw (game_window_shown).
desktop_client() {
  client_x=$((desktop_x + $(probe_value client_left))) client_y=$((desktop_y + $(probe_value client_top)))
}
# click_caption: a click on the middle of the game's caption, as a player's:
# a window of a fresh desktop may look active yet get no keys until then.
click_caption() {
  xdotool mousemove $((desktop_x + $(probe_value window_left) + $(probe_value window_width) / 2)) \
    $((desktop_y + $(probe_value window_top) + 8)) click 1
}
# end_desktop_game: closes the game's window and waits for its process.
end_desktop_game() {
  run_probe close >/dev/null || true
  until_true 200 eval '! kill -0 "$game_pid" 2>/dev/null' || fail "the game did not end within 20 s"
  wait "$game_pid" 2>/dev/null || true
  game_pid=''
  until_true 100 eval '[[ $(game_processes) == 0 ]]' || fail "a game process is left"
}
