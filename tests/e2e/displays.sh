#!/usr/bin/env bash
# The game binary on displays other than run.sh's plain 24-bit X screen, each
# on a private Xvfb of its own:
#   depth-30, depth-16  every picture compared with tv_render_keys' frame at
#                       the display's precision, keys included;
#   depth-8             no way to draw there: a clear error and a failing exit;
#   placement           small screens, with and without a window manager: the
#                       whole window on the work area;
#   wayland             a nested weston (x11 backend, pixman, output scale 2)
#                       with no X display for the game: the frame at twice
#                       its size, sharp, and F1's controls box shown and
#                       closed again;
#   font-box-signals    the start-up error box with no font (FONTCONFIG_FILE
#                       naming an empty configuration): its message, and a
#                       signal ending the game ends the box too (SDL's own
#                       box process, and zenity after it);
#   lost-display        the X server goes away under a running game;
#   pointer-scale-2, pointer-scale-3
#                       a desktop asking for 192 or 288 dpi (Xft.dpi): clicks
#                       at twice or three times the frame's size reach the
#                       game at the right frame pixel, the first and last
#                       window pixels of the board's edges included, and F1's
#                       controls box is drawn for that factor, on the screen.
#   displays.sh CASE GAME RENDER_KEYS CAPTURE SEND_CLOSE
set -euo pipefail
# Brings xvfb.sh's helpers too.
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/frames.sh"
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/pointer_checks.sh"

arguments 5 5 $#
case_name=$1 game=$2 render_keys=$3 capture_tool=$4 send_close=$5
need_programs Xvfb xdotool xwininfo xprop setsid timeout cmp

read_facts
game_env=()
# In a sanitizer build: the GL drivers behind SDL's renderer keep memory in
# modules they unload at exit, where no suppression can name them. The same
# game code runs with leak checks in the other cases.
gl_path_env=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")

scratch=$(mktemp -d)
stop_on_exit game_pid helper_pid xvfb_pid

check_label=$case_name

# xvfb SCREEN: a private X server with one screen of that geometry.
xvfb() {
  stop_group "$xvfb_pid"
  private_display "$1"
}

# start_game ENV-ARGS...: the game in a process group of its own, with the
# desktop's scale settings kept out.
start_game() {
  setsid env -u GDK_SCALE -u QT_SCALE_FACTOR "$@" "${game_env[@]}" "$game" >"$scratch/game.log" \
    2>&1 </dev/null &
  game_pid=$!
}

# game_window: sets window to the game's visible window (30 s at most).
game_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$game_name\$" | head -n 1) || true
  [[ -n $window ]] || fail "no visible window named $game_name within 30 s"
}

# box_window: sets window to the shown error box (30 s at most), which has
# the game's title; xdotool does not match the way SDL's box sets its name.
box_window() {
  local i info
  window=''
  for ((i = 0; i < 300; i++)); do
    if info=$(xwininfo -name "$game_name" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"
    then
      window=$(sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
      return 0
    fi
    sleep 0.1
  done
  fail "no error box within 30 s"
}

# wait_end SECONDS: sets status to the game's exit code once it has ended.
wait_end() {
  wait_exit "$game_pid" "$1" || fail "the game did not end within $1 s"
  game_pid=''
}

no_sanitizer_report() {
  ! grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$scratch/game.log" ||
    fail "sanitizer report from the game"
}

gl_libraries() {  # the GL libraries the game has loaded, one a line
  awk '{print $6}' "/proc/$game_pid/maps" |
    grep -E '/lib(GL|EGL|OpenGL)[A-Za-z0-9_]*\.so|_dri\.so|libgallium' | sort -u || true
}

# The window is compared with the reference cut to the display's precision.
window_matches() {
  "$capture_tool" "$window" "$scratch/actual.rgb" "$1" "$scratch/cut.rgb" 2>"$scratch/capture.log" &&
    cmp -s "$scratch/actual.rgb" "$scratch/cut.rgb"
}
mismatch_detail() {
  local differing
  differing=$({ cmp -l "$scratch/actual.rgb" "$scratch/cut.rgb" 2>/dev/null || true; } | wc -l)
  printf '%s' "$differing bytes differ; $(cat "$scratch/capture.log")"
}

close_game() {
  "$send_close" "$window" || fail "could not ask the window to close"
  wait_end 10
  [[ $status == 0 ]] || fail "the game ended with exit code $status after the close request"
  no_sanitizer_report
  pass "closed with exit code 0"
}

# ---- Colour depths ---------------------------------------------------------

case_depth() {
  local depth=$1 gl
  xvfb "1280x1024x$depth"
  [[ $depth != 30 ]] || game_env=("${gl_path_env[@]}")
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
  game_window
  expect_frame "title at depth $depth"
  xdotool windowfocus --sync "$window"
  send_keys 0 "Return=13"
  expect_frame "start at depth $depth"
  send_keys 0 "z=90" "Down=40" "Return=13"
  expect_frame "a piece taken out at depth $depth"
  gl=$(gl_libraries)
  if [[ $depth == 30 ]]; then
    # No surface format for 10-bit channels: SDL's renderer shows the frames.
    pass "GL libraries loaded for SDL's renderer: $(tr '\n' ' ' <<<"$gl")"
  else
    # The window's own surface, as at 24 bits: no GL stack.
    [[ -z $gl ]] || fail "GL libraries loaded: $gl"
    pass "no GL library loaded"
  fi
  close_game
}

case_depth_8() {
  xvfb 1024x768x8
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
  # Closing the error box ends the game.
  box_window
  grep -q 'cannot show the game on this display' "$scratch/game.log" ||
    fail "no message that the display cannot show the game"
  grep -q '16, 24 or 30-bit colour' "$scratch/game.log" || fail "the message says nothing to do"
  "$send_close" "$window" || fail "could not close the error box"
  wait_end 10
  [[ $status == 1 ]] || fail "exit code $status, not 1"
  no_sanitizer_report
  pass "error box, then exit code 1: $(head -n 1 "$scratch/game.log")"
}

# ---- Placement -------------------------------------------------------------

# frame_of WINDOW: sets fx fy fw fh to the window's outer rectangle, frame
# included (the window manager's _NET_FRAME_EXTENTS; none without one).
frame_of() {
  local info extents l=0 r=0 t=0 b=0
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  [[ -z $extents ]] || IFS=, read -r l r t b <<<"$extents"
  fx=$(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") - l))
  fy=$(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") - t))
  fw=$(($(sed -n 's/^ *Width: *//p' <<<"$info") + l + r))
  fh=$(($(sed -n 's/^ *Height: *//p' <<<"$info") + t + b))
}

# place SCREEN WM WANT-X WANT-Y: the game's outer rectangle must come to
# stand at (WANT-X, WANT-Y); a WANT of "bottom" or "right" means flush with
# that edge of the screen, whatever the frame's size.
place() {
  local screen=$1 wm=$2 want_x want_y sw sh i
  sw=${screen%%x*}
  sh=${screen#*x}
  sh=${sh%%x*}
  xvfb "$screen"
  if [[ $wm != none ]]; then
    setsid "$wm" >"$scratch/wm.log" 2>&1 </dev/null &
    helper_pid=$!
    for ((i = 0; i < 100; i++)); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    ((i < 100)) || fail "$wm did not start"
  fi
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
  game_window
  # The frame comes after the window appears; the game moves it then.
  for ((i = 0; i < 50; i++)); do
    frame_of "$window"
    want_x=$3 want_y=$4
    [[ $want_x != right ]] || want_x=$((sw - fw))
    [[ $want_y != bottom ]] || want_y=$((sh - fh))
    ((fx == want_x && fy == want_y)) && break
    sleep 0.1
  done
  ((fx == want_x && fy == want_y)) ||
    fail "$screen, $wm: window ${fw}x$fh at ($fx, $fy), not at ($want_x, $want_y)"
  ((fx >= 0 && fy >= 0 && (fx + fw <= sw || fx == 0) && (fy + fh <= sh || fy == 0))) ||
    fail "$screen, $wm: window ${fw}x$fh at ($fx, $fy) is off the screen"
  pass "$screen, window manager $wm: window ${fw}x$fh at ($fx, $fy)"
  close_game
  stop_group "$helper_pid"
  helper_pid=''
}

case_placement() {
  command -v openbox >/dev/null || fail "openbox not found"
  # Where the whole window fits, where the design puts it.
  place 1280x1024x24 none "$left" "$top"
  place 1280x1024x24 openbox "$left" "$top"
  # 571 px high from 175 down: moved up, as little as needed.
  place 640x480x24 none "$left" bottom
  place 640x480x24 openbox "$left" bottom
  # 628 px wide from 268: moved left.
  place 600x800x24 none right "$top"
  # Too small either way: the top-left corner.
  place 320x240x24 none 0 0
}

# ---- Wayland ---------------------------------------------------------------

# paper_pixels: how many pixels of weston's output have the controls box's
# ground colour.
paper_pixels() {
  "$capture_tool" "$output" "$scratch/output.rgb" 2>/dev/null || { echo 0 && return 0; }
  convert -size "$(xwininfo -id "$output" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" \
    -depth 8 "rgb:$scratch/output.rgb" -fill black +opaque '#F6F6F2' -fill white -opaque '#F6F6F2' \
    -format '%[fx:int(mean*w*h)]' info:
}

case_wayland() {
  command -v weston >/dev/null || fail "weston not found"
  local output i spot
  game_env=("${gl_path_env[@]}")
  xvfb 1700x1300x24
  export XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # The compositor's output is an X window of 1600x1200 pixels, 800x600 at
  # scale 2; the game talks only to the compositor.
  setsid weston --backend=x11-backend.so --use-pixman --socket=tv-wayland --width=800 \
    --height=600 --scale=2 --idle-time=0 >"$scratch/weston.log" 2>&1 </dev/null &
  helper_pid=$!
  for ((i = 0; i < 100; i++)); do
    [[ -S $XDG_RUNTIME_DIR/tv-wayland ]] &&
      output=$(xwininfo -root -tree | awk '/"Weston Compositor/ {print $1; exit}') &&
      [[ -n $output ]] && break
    sleep 0.1
  done
  [[ -n ${output:-} ]] || fail "weston did not start: $(tail -n 5 "$scratch/weston.log")"
  # The pointer in a corner, where its picture covers no part of the game.
  xdotool mousemove --window "$output" 10 1190
  xdotool windowfocus "$output"

  for how in "no DISPLAY" "SDL_VIDEODRIVER=wayland"; do
    codes=()
    if [[ $how == "no DISPLAY" ]]; then
      start_game -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=tv-wayland
    else
      start_game SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=tv-wayland
    fi
    for step in title start take-out-mode controls-box controls-box-closed; do
      case $step in
        start) xdotool key Return && codes+=(13) ;;
        take-out-mode) xdotool key z && codes+=(90) ;;
        controls-box)
          # F1's box, drawn at the output's scale through the compositor.
          xdotool key F1 && codes+=(112)
          for ((i = 0; i < 100; i++)); do
            (($(paper_pixels) > 300000)) && break
            sleep 0.2
          done
          ((i < 100)) || fail "$how: no controls box on weston's output after F1"
          pass "$how: the controls box on weston's output ($(paper_pixels) pixels of its ground)"
          continue
          ;;
        controls-box-closed)
          # Weston leaves the keyboard with nobody once the box is gone
          # (desktops give it back to the game's window); a click on the
          # game would, which weston's pointer here cannot be made to do.
          xdotool key Escape
          for ((i = 0; i < 100; i++)); do
            (($(paper_pixels) < 1000)) && break
            sleep 0.2
          done
          ((i < 100)) || fail "$how: the controls box is still on weston's output after Escape"
          ;;
      esac
      reference "$scratch/expected.rgb"
      spot=''
      for ((i = 0; i < 100; i++)); do
        kill -0 "$game_pid" 2>/dev/null || fail "$how: the game ended"
        spot=$("$capture_tool" --find "$output" "$scratch/expected.rgb" "$width" "$height" 2) &&
          break
        sleep 0.2
      done
      [[ -n $spot ]] || fail "$how, $step: the frame at twice its size is nowhere on weston's output"
      pass "$how, $step: the frame at twice its size, pixel for pixel, at ($spot) on the output"
    done
    kill -TERM "$game_pid"
    wait_end 10
    [[ $status == 0 ]] || fail "$how: exit code $status after SIGTERM"
    no_sanitizer_report
  done
}

# ---- The error box and signals ---------------------------------------------

# children_of PID: the processes whose parent is PID.
children_of() { ps -o pid= --ppid "$1" | tr -d ' ' || true; }

case_font_box_signals() {
  xvfb 1024x768x24
  printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$scratch/empty.conf"
  local box zenity_pid i
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 FONTCONFIG_FILE="$scratch/empty.conf"
  box_window
  grep -q 'No installed font can draw' "$scratch/game.log" || fail "no missing-font message"
  # The box can draw only plain Latin text.
  grep -q 'MS PGothic' "$scratch/game.log" || fail "the message does not name MS PGothic"
  ! LC_ALL=C grep -q '[^ -~]' "$scratch/game.log" || fail "the message is not plain ASCII"
  pass "missing-font box: $(head -n 1 "$scratch/game.log")"

  box=$(children_of "$game_pid")
  [[ -n $box ]] || fail "no process of the box under the game"
  kill -TERM "$game_pid"
  wait_end 10
  [[ $status == 143 ]] || fail "exit code $status after SIGTERM, not 143"
  for pid in $box; do
    for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    ! kill -0 "$pid" 2>/dev/null || fail "the box process $pid outlived the game"
  done
  ! xwininfo -name "$game_name" >/dev/null 2>&1 || fail "the box is still shown"
  pass "SIGTERM: the game and its box process ($box) ended"

  # Where SDL's box fails, SDL runs zenity; a stand-in that waits as it does.
  mkdir "$scratch/bin"
  cat >"$scratch/bin/zenity" <<EOF
#!/bin/sh
[ "\$1" = --version ] && { echo 3.44.0; exit 0; }
echo \$\$ >"$scratch/zenity.pid"
exec sleep 300
EOF
  chmod +x "$scratch/bin/zenity"
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 FONTCONFIG_FILE="$scratch/empty.conf" \
    PATH="$scratch/bin:$PATH"
  box_window
  box=$(children_of "$game_pid")
  [[ -n $box ]] || fail "no process of the box under the game"
  read -ra boxes <<<"$box"
  kill -KILL "${boxes[@]}"
  for ((i = 0; i < 100; i++)); do [[ -s $scratch/zenity.pid ]] && break; sleep 0.1; done
  [[ -s $scratch/zenity.pid ]] || fail "SDL did not fall back to zenity"
  zenity_pid=$(cat "$scratch/zenity.pid")
  kill -INT "$game_pid"
  wait_end 10
  [[ $status == 130 ]] || fail "exit code $status after SIGINT, not 130"
  for ((i = 0; i < 50; i++)); do kill -0 "$zenity_pid" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$zenity_pid" 2>/dev/null || fail "zenity ($zenity_pid) outlived the game"
  pass "SIGINT: the game and the zenity it fell back to ($zenity_pid) ended"
}

# ---- The display goes away -------------------------------------------------

case_lost_display() {
  xvfb 1024x768x24
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
  game_window
  expect_frame "title"
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=''
  wait_end 10
  [[ $status == 1 ]] || fail "exit code $status, not 1"
  grep -q "^$game_name: lost the connection to the window system" "$scratch/game.log" ||
    fail "not the game's own message: $(cat "$scratch/game.log")"
  ! grep -q 'XIO' "$scratch/game.log" || fail "Xlib's own message as well"
  pass "exit code 1, $(head -n 1 "$scratch/game.log")"
}

# ---- The pointer at other factors ------------------------------------------

# window_click LABEL WX WY [edge]: a click on the window's pixel (WX, WY),
# which the game must get at the frame pixel it lies in (rounded down). At an
# edge, where rounding to the nearest frame pixel would give another one, the
# reference must tell the two apart.
window_click() {
  local label=$1 wx=$2 wy=$3 edge=${4:-} f=$frame_factor
  local fx=$((wx / f)) fy=$((wy / f)) nx=$(((wx + f / 2) / f)) ny=$(((wy + f / 2) / f))
  local before=("${codes[@]}")
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
  codes+=("down left $fx $fy" "up left $fx $fy")
  if [[ -n $edge ]] && ((nx != fx || ny != fy)); then
    differs_from "window pixel ($wx, $wy) as frame pixel ($nx, $ny)" "${before[@]}" \
      "down left $nx $ny" "up left $nx $ny"
  fi
  expect_frame "$label: window pixel ($wx, $wy) at factor $f is frame pixel ($fx, $fy)"
}

case_pointer_scale() {
  local factor=$1 info f
  screen_width=$2 screen_height=$3
  xvfb "${screen_width}x${screen_height}x24"
  # What GNOME, KDE and Xfce set for a dense screen.
  printf 'Xft.dpi: %d\n' $((96 * factor)) | xrdb -merge || fail "xrdb could not set Xft.dpi"
  start_game -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
  game_window
  info=$(xwininfo -id "$window")
  [[ $(sed -n 's/^ *Width: *//p' <<<"$info") == $((width * factor)) ]] ||
    fail "the window is not $factor times the frame: $(grep -E 'Width|Height' <<<"$info" | tr -s ' \n' ' ')"
  frame_factor=$factor
  # The reference at the window's size, each pixel a square of factor^2.
  expected_frame() {
    reference "$scratch/reference.rgb"
    convert -size "${width}x$height" -depth 8 "rgb:$scratch/reference.rgb" \
      -scale $((frame_factor * 100))% -depth 8 "rgb:$1"
  }
  expect_frame "title at factor $factor"
  xdotool windowfocus --sync "$window"
  f=$factor
  window_click "start" $((180 * f)) $((200 * f))
  window_click "take out the first piece" $((36 * f + f - 1)) $((54 * f))
  window_click "put it down" $((108 * f)) $((90 * f + f - 1))
  # The board is frame pixels 84..275 by 30..329.
  window_click "left of the board" $((84 * f - 1)) $((200 * f)) edge
  window_click "the board's first pixel" $((84 * f)) $((30 * f))
  window_click "the board's last pixel" $((276 * f - 1)) $((330 * f - 1)) edge
  window_click "right of the board" $((276 * f)) $((200 * f))

  send_keys 0 "F1=112"
  help_window
  check_help_box
  xdotool key Escape
  help_gone "Escape"
  expect_frame "controls box closed at factor $factor"
  changing_arrow
  send_keys 0 "$arrow"
  expect_frame "a key after the box at factor $factor"
  close_game
}

case $case_name in
  depth-30) case_depth 30 ;;
  depth-16) case_depth 16 ;;
  depth-8) case_depth_8 ;;
  placement) case_placement ;;
  wayland) case_wayland ;;
  font-box-signals) case_font_box_signals ;;
  lost-display) case_lost_display ;;
  pointer-scale-2) case_pointer_scale 2 2560 1600 ;;
  pointer-scale-3) case_pointer_scale 3 3840 2400 ;;
  *) fail "no such case" ;;
esac
