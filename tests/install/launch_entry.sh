# shellcheck shell=bash disable=SC2034,SC2154  # sets frames.sh's variables; the caller sets scratch
# Sourced by the install checks, after tests/support/xvfb.sh and
# tests/support/frames.sh.
#
# launch_menu_entry DESKTOP_FILE CHECK_TITLE RENDER_KEYS SESSION_PATH
#   Starts the menu entry the way a desktop does (GLib's `gio launch`, which
#   also refuses an entry whose TryExec is not found) on a private Xvfb
#   display, in an environment with only SESSION_PATH as PATH. Then checks
#   that the game's window shows the title screen at the frame's size with
#   the entry's window class (CHECK_TITLE is tv_check_title), plays a few
#   moves, each frame compared pixel for pixel with the one tv_render_keys
#   (RENDER_KEYS) draws without a window, and that the game ends on SIGTERM.
#   Needs $scratch; calls fail on any fault. Sets LAUNCHED_PID while it runs.
launch_menu_entry() {
  local desktop=$1 check_title=$2 session_path=$4 tool
  render_keys=$3
  for tool in Xvfb gio xdotool xprop import; do
    command -v "$tool" >/dev/null || fail "$tool not found"
  done
  # The window carries the entry's name as its caption.
  local wm_class name
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  name=$(sed -n 's/^Name=//p' "$desktop")
  [[ -n $wm_class && -n $name ]] || fail "menu entry lacks StartupWMClass or Name"

  start_private_xvfb "$scratch" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset ||
    fail "Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"
  LAUNCH_XVFB_PID=$XVFB_PID
  local display=$XVFB_DISPLAY
  export DISPLAY=$display

  # A bare session: the desktop's scale settings and our own PATH kept out.
  env -i HOME="${HOME:-/}" PATH="$session_path" DISPLAY="$display" SDL_VIDEODRIVER=x11 \
    gio launch "$desktop" >"$scratch/game.log" 2>&1 ||
    fail "gio launch $(basename "$desktop") failed"

  local window_id
  window_id=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name "^$name\$" |
    head -n 1) || true
  [[ -n $window_id ]] || fail "no visible window named $name within 20 s"
  LAUNCHED_PID=$(DISPLAY=$display xprop -id "$window_id" _NET_WM_PID | sed -n 's/.* = //p')
  [[ $LAUNCHED_PID =~ ^[0-9]+$ ]] || fail "the window names no process"

  local class
  class=$(DISPLAY=$display xprop -id "$window_id" WM_CLASS)
  [[ $class == *"\"$wm_class\""* ]] ||
    fail "window class $class does not match StartupWMClass=$wm_class"

  # The first frame may take a moment to reach the screen. The check also
  # wants the window at the frame's size.
  local shown=0 i
  for ((i = 0; i < 50; i++)); do
    if DISPLAY=$display import -window "$window_id" -depth 8 "ppm:$scratch/shot.ppm" \
      2>"$scratch/import.log" && "$check_title" "$scratch/shot.ppm" >"$scratch/check.log" 2>&1; then
      shown=1
      break
    fi
    sleep 0.2
  done
  cat "$scratch/check.log"
  [[ $shown == 1 ]] || { cat "$scratch/import.log" >&2; fail "the title screen is not shown"; }

  # A few moves: start, take a piece out, shift and turn it, put it down.
  # (window, game_pid and artifacts are what frames.sh works on.)
  window=$window_id game_pid=$LAUNCHED_PID artifacts=''
  read_facts
  xdotool windowfocus --sync "$window"
  local step
  for step in "start Return=13" "take-out-mode z=90" "take-out Return=13" "shift Right=39" \
    "turn F9=120" "put-down Return=13"; do
    send_keys 50 "${step#* }"
    expect_frame "${step%% *}"
  done

  # gio has handed the game over, so its exit status is not ours to read;
  # it must end by itself on SIGTERM.
  kill -TERM "$LAUNCHED_PID"
  for ((i = 0; i < 50; i++)); do
    kill -0 "$LAUNCHED_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$LAUNCHED_PID" 2>/dev/null; then
    kill -KILL "$LAUNCHED_PID"
    fail "the game did not end within 5 s of SIGTERM"
  fi
  LAUNCHED_PID=''
  stop_group "$LAUNCH_XVFB_PID"
  LAUNCH_XVFB_PID=''
}

# end_launch: for an EXIT trap, whatever launch_menu_entry left running.
end_launch() {
  [[ -n ${LAUNCHED_PID:-} ]] && kill -KILL "$LAUNCHED_PID" 2>/dev/null
  stop_group "${LAUNCH_XVFB_PID:-}"
}
