# shellcheck shell=bash disable=SC2034,SC2154  # sets variables for the caller, and reads its render_keys, scratch, window, game_pid
# Sourced by the scripts that compare a real window with the
# frames tv_render_keys draws without one (tests/e2e/run.sh, displays.sh,
# tests/wine/run.sh): the game's facts, the keys sent so far, the reference
# frame for them, waiting until the window shows it, the steps they all
# play (scenario.steps), and NumLock's state.
#
# The caller sets:
#   render_keys    the tv_render_keys binary
#   scratch        a private folder for the pictures
#   window         the X window to look at, game_pid the game's process
#   artifacts      (may be empty) where pictures are kept, and on a failure
#                  the expected and the actual one
#   frame_session  (may be empty) a prefix of the messages and picture names
#   frame_factor   the whole factor the window shows the frame at (1)
# and may redefine expected_frame, window_matches, mismatch_detail and
# send_pointer below.

# shellcheck source=tests/support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
# The steps the real-window tests share (play_steps).
scenario_steps=$(dirname "${BASH_SOURCE[0]}")/scenario.steps
# The games played by pointer alone (play_pointer_steps).
pointer_steps=$(dirname "${BASH_SOURCE[0]}")/pointer.steps

# arguments MIN MAX COUNT: unless the script was given from MIN to MAX
# arguments (COUNT, its $#), shows its opening comment, which says how to
# call it, and ends it with 2.
arguments() {
  (($3 >= $1 && $3 <= $2)) && return 0
  awk 'NR > 1 && !/^#/ { exit } NR > 1' "$0" >&2
  exit 2
}

# need_programs PROGRAM...: each PROGRAM is on the PATH, or the script ends.
need_programs() {
  local program
  for program; do
    command -v "$program" >/dev/null || fail "$program not found"
  done
}

# stop_on_exit NAME...: empties the variables NAME..., each for the leader of
# a process group; when the script ends, however it ends, clean_up_first
# runs (a caller may redefine it), then those groups are ended in that order
# and scratch is removed. An interrupt ends the script with 130.
clean_up_first() { :; }
stop_on_exit() {
  local name
  groups_to_stop=("$@")
  for name; do printf -v "$name" '%s' ''; done
  trap clean_up EXIT
  trap 'exit 130' INT TERM
}
clean_up() {
  local name
  clean_up_first
  for name in "${groups_to_stop[@]}"; do stop_group "${!name}"; done
  rm -rf "${scratch:-}"
}

# numlock on|off: NumLock is on (off) on the display, as xset tells it.
numlock() { [[ $(xset q) =~ Num\ Lock:\ +$1 ]]; }

# private_display SCREEN [NAME]: a private X server with one screen of that
# geometry (as 1280x1024x24) for all that follows; sets DISPLAY, and NAME
# (xvfb_pid unless given) to the server's process.
private_display() {
  start_private_xvfb "$scratch" -screen 0 "$1" -dpi 96 -nolisten tcp -noreset || true
  # shellcheck disable=SC2153 # set by start_private_xvfb
  printf -v "${2:-xvfb_pid}" '%s' "$XVFB_PID"
  [[ -n $XVFB_DISPLAY ]] || fail "Xvfb $1 did not start: $(tail -n 5 "$scratch/xvfb.log")"
  export DISPLAY=$XVFB_DISPLAY
}

# read_facts: sets game_name, width, height, left and top (the game's name,
# its frame size and where its window asks to stand) from tv_render_keys.
read_facts() {
  local facts
  facts=$("$render_keys" --print-facts) || fail "tv_render_keys --print-facts failed"
  fact() { sed -n "s/^$1=//p" <<<"$facts"; }
  game_name=$(fact name) width=$(fact frame_width) height=$(fact frame_height)
  left=$(fact window_left) top=$(fact window_top)
  [[ -n $game_name && $width =~ ^[0-9]+$ && $height =~ ^[0-9]+$ && $left =~ ^[0-9]+$ &&
    $top =~ ^[0-9]+$ ]] || fail "tv_render_keys --print-facts: $(tr '\n' ' ' <<<"$facts")"
}

frame_factor=1
frame_session=''
# Every virtual-key code the game has been sent, in order, and among them
# the pointer events, each as tv_render_keys reads one (down left X Y ...).
codes=()

# named LABEL: LABEL with the session in front.
named() { printf '%s' "${frame_session:+$frame_session/}$1"; }

# reference FILE: the headless reference frame after all of codes (.rgb or
# .png, by the name).
reference() {
  printf '%s\n' "${codes[@]}" >"$scratch/keys.txt"
  "$render_keys" "$1" --keys "$scratch/keys.txt" || fail "tv_render_keys failed"
}

# expected_frame FILE: the picture the window must show now, as bare RGB
# bytes. The reference, unless the caller knows better.
expected_frame() { reference "$1"; }

# capture FILE: the window's pixels as bare RGB bytes; fails unless it got a
# whole frame.
capture() {
  import -silent -window "$window" -depth 8 "rgb:$1" 2>"$scratch/import.log" &&
    [[ $(stat -c %s "$1") == $((width * height * frame_factor * frame_factor * 3)) ]]
}

# to_png RGB PNG: a frame's bare bytes as a picture.
to_png() {
  convert -size $((width * frame_factor))x$((height * frame_factor)) -depth 8 "rgb:$1" "png:$2"
}

# keep_picture NAME: the window as it is now, in artifacts.
keep_picture() {
  [[ -n ${artifacts:-} ]] || return 0
  if capture "$scratch/keep.rgb"; then
    to_png "$scratch/keep.rgb" "$artifacts/${frame_session:+$frame_session-}$1.png" || true
  fi
}

# window_matches EXPECTED: the window shows EXPECTED now (its capture is left
# in $scratch/actual.rgb).
window_matches() { capture "$scratch/actual.rgb" && cmp -s "$scratch/actual.rgb" "$1"; }

# difference_summary ACTUAL EXPECTED: the box around the pixels that differ
# between two frames of the window's size, and the commonest colour of ACTUAL
# inside it.
difference_summary() {
  local size=$((width * frame_factor))x$((height * frame_factor)) box colour
  box=$(convert -size "$size" -depth 8 "rgb:$1" "rgb:$2" -compose difference -composite \
    -threshold 0 -format '%@' info: 2>/dev/null) || box=''
  [[ $box =~ ^[1-9][0-9]*x[0-9]+\+[0-9]+\+[0-9]+$ ]] || {
    printf 'no box of differences'
    return 0
  }
  colour=$(convert -size "$size" -depth 8 "rgb:$1" -crop "$box" +repage -format %c histogram:info: \
    2>/dev/null | sort -rn | awk 'NR == 1 { print $NF; exit }') || colour=''
  printf 'differing within %s, mostly %s in the window there' "$box" "${colour:-?}"
}

# mismatch_detail LABEL: what to say when the window never showed the
# expected frame; keeps both pictures in artifacts.
mismatch_detail() {
  local detail differing
  detail="capture failed: $(cat "$scratch/import.log" 2>/dev/null)"
  if [[ -s $scratch/actual.rgb ]]; then
    differing=$({ cmp -l "$scratch/actual.rgb" "$scratch/expected.rgb" 2>/dev/null || true; } | wc -l)
    detail="$(stat -c %s "$scratch/actual.rgb") bytes captured (a frame has"
    detail+=" $((width * height * frame_factor * frame_factor * 3))), $differing bytes differ"
    # Where they differ and what the window shows there, so that a log
    # without the pictures still tells a stale corner from a blank window.
    detail+=", $(difference_summary "$scratch/actual.rgb" "$scratch/expected.rgb")"
  fi
  if [[ -n ${artifacts:-} ]]; then
    local name=${frame_session:+$frame_session-}$1
    to_png "$scratch/expected.rgb" "$artifacts/$name-expected.png" || true
    [[ ! -s $scratch/actual.rgb ]] || to_png "$scratch/actual.rgb" "$artifacts/$name-actual.png" || true
    detail+="; pictures in $artifacts"
  fi
  printf '%s' "$detail"
}

# expect_frame LABEL: waits (bounded) until the window shows the expected
# frame of the keys sent so far, and still shows it a moment later.
expect_frame() {
  local label=$1 i
  expected_frame "$scratch/expected.rgb"
  rm -f "$scratch/actual.rgb"
  for ((i = 0; i < 150; i++)); do
    if window_matches "$scratch/expected.rgb"; then
      sleep 0.3
      if window_matches "$scratch/expected.rgb"; then
        pass "$(named "$label"): the window equals the expected frame (${#codes[@]} keys)"
        return 0
      fi
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "$(named "$label"): the game ended"
    sleep 0.2
  done
  fail "$(named "$label"): the window does not show the expected frame: $(mismatch_detail "$label")"
}

# Keys: KEY=CODE[,CODE...] sends KEY, an xdotool key name (with modifiers,
# as shift+z), and expects the window to hand the game each CODE. A #KEYSYM
# part sends the key that carries KEYSYM by its keycode: xdotool would
# otherwise press NumLock around keypad keys itself and leave the lock state
# changed.
declare -A keycodes=()
keycode_of() {  # sets code to the keycode whose first keysym is $1
  if [[ -z ${keycodes[$1]:-} ]]; then
    keycodes[$1]=$(xmodmap -pke |
      awk -v sym="$1" '!found && $1 == "keycode" && $4 == sym { print $2; found = 1 }')
  fi
  code=${keycodes[$1]}
}
send_keys() {  # send_keys DELAY_MS TOKEN...
  local delay=$1 token key part code more
  shift
  local args=()
  for token in "$@"; do
    key=${token%%=*}
    if [[ $key == *'#'* ]]; then
      part=${key##*#}
      keycode_of "$part"
      [[ -n $code ]] || fail "no keycode carries $part"
      key=${key%%#*}$code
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
  reference "$scratch/before.rgb"
  send_keys 30 "$@"
  reference "$scratch/after.rgb"
  ! cmp -s "$scratch/before.rgb" "$scratch/after.rgb" ||
    fail "$(named "$label"): the keys change nothing in the reference frame; the test's sequence is stale"
  expect_frame "$label"
}

# expect_repaint_after_cover: another client's window over the whole game
# window, until the X server shows it there, then gone again: nothing keeps
# the hidden pixels, so the game has to paint them again. Sets and clears
# cover_pid, which the caller's clean-up stops.
expect_repaint_after_cover() {
  local i
  capture "$scratch/shown.rgb" || fail "$(named uncovered): cannot capture the window"
  setsid xmessage -geometry $((width + 60))x$((height + 64))+$((left - 28))+$((top - 25)) \
    -bg red -fg red covering >/dev/null 2>&1 </dev/null &
  cover_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^xmessage$' >/dev/null ||
    fail "$(named uncovered): the covering window did not appear"
  for ((i = 0; i < 100; i++)); do
    if capture "$scratch/covered.rgb" && ! cmp -s "$scratch/covered.rgb" "$scratch/shown.rgb"; then
      break
    fi
    sleep 0.1
  done
  ((i < 100)) || fail "$(named uncovered): the covering window did not cover the game within 10 s"
  stop_group "$cover_pid"
  cover_pid=''
  expect_frame "uncovered"
}

# make_flood: sets flood to 400 key tokens for send_keys (the web scenarios
# ask this function for them too), a fixed pseudo-random sequence built so
# that the last picture shows whether any one key was lost or doubled: an O
# piece taken out and walked about (never against the frame, so every step
# moves it, and a step more or less cannot run into the frame either), put
# down, then the stock choice stepped up and down and the mirror choice
# toggled.
make_flood() {
  local seed=20240613 r x=3 y=4 i key code
  random_below() {  # sets r to a number in 0..$1-1
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    r=$(((seed >> 16) % $1))
  }
  # The O's top-left cell is one left of the cursor; the cursor stays in
  # columns 3..4 and rows 2..6.
  flood=("Return=13" "z=90" "Down=40" "Return=13")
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
  local choice=("Up=38" "Down=40" "Up=38" "Down=40" "x=88" "F9=120")
  for ((i = 0; i < 144; i++)); do
    random_below ${#choice[@]}
    flood+=("${choice[$r]}")
  done
  [[ ${#flood[@]} -eq 400 ]] || fail "the flood has ${#flood[@]} keys, not 400"
}

# expect_auto_repeat: back on a fresh board, Right held from column 1 reaches
# column 5 only through repeated key-downs; once there, more repeats change
# nothing, so the frame is known however many came. The key stays down until
# the window shows that frame (a slow machine repeats later, not less), and
# the frame stays once it is let go.
expect_auto_repeat() {
  send_keys 30 "0=48" "Return=13" "Left=37" "Left=37" "Left=37" "Left=37"
  expect_frame "cursor-to-column-1"
  local held=("${codes[@]}")
  codes=("${held[@]}" 39)
  reference "$scratch/one-press.rgb"
  codes=("${held[@]}" 39 39 39 39 39 39)
  reference "$scratch/held.rgb"
  ! cmp -s "$scratch/one-press.rgb" "$scratch/held.rgb" ||
    fail "held Right: one press and many look the same in the reference; the test proves nothing"
  xdotool keydown Right
  expect_frame "held-right-repeats"
  xdotool keyup Right
  expect_frame "held-right-released"
}

# section_lines FILE SECTION: sets section to the lines of [SECTION] in a
# steps file, comments and empty lines left out; fails where it has none.
section_lines() {
  local file=$1 wanted=$2 line current=''
  local -a lines
  section=()
  mapfile -t lines <"$file" || fail "cannot read $file"
  for line in "${lines[@]}"; do
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    if [[ $line =~ ^\[(.*)\]$ ]]; then
      current=${BASH_REMATCH[1]}
      continue
    fi
    [[ $current == "$wanted" ]] && section+=("$line")
  done
  ((${#section[@]} > 0)) || fail "$file: no steps in [$wanted]"
}

# play_steps SECTION: the steps of SECTION in scenario.steps, one by one,
# each with step; after each, after_step LABEL, which a caller may redefine
# to check or keep more there.
after_step() { :; }
play_steps() {
  local line section
  local -a words
  section_lines "$scenario_steps" "$1"
  for line in "${section[@]}"; do
    read -ra words <<<"$line"
    ((${#words[@]} >= 2)) || fail "$scenario_steps: a step without keys: $line"
    step "${words[@]}"
    after_step "${words[0]}"
  done
}

# send_pointer EVENT...: each EVENT (as in pointer.steps, in frame pixels) to
# the window through xdotool's mouse: the point times frame_factor from the
# window's corner, a whole wheel notch as a click of button 4 (away from the
# player) or 5.
send_pointer() {
  local event verb button x y delta
  local -a words
  for event; do
    read -ra words <<<"$event"
    verb=${words[0]}
    case $verb in
      down | up)
        button=1
        [[ ${words[1]} == right ]] && button=3
        x=${words[2]} y=${words[3]}
        ;;
      move) x=${words[1]} y=${words[2]} ;;
      wheel)
        delta=${words[1]} x=${words[2]} y=${words[3]}
        ((delta % 120 == 0)) || fail "xdotool turns the wheel by whole notches only, not $delta"
        ;;
      *) fail "$pointer_steps: not a pointer event: $event" ;;
    esac
    xdotool mousemove --window "$window" -- $((x * frame_factor)) $((y * frame_factor))
    case $verb in
      down) xdotool mousedown "$button" ;;
      up) xdotool mouseup "$button" ;;
      wheel)
        local notch=4 count=$((delta / 120))
        ((count < 0)) && notch=5 count=$((-count))
        xdotool click --repeat "$count" --delay 30 "$notch"
        ;;
    esac
    codes+=("$event")
  done
}

# play_pointer_steps SECTION: the game of SECTION in pointer.steps, step by
# step through send_pointer, each frame compared with the reference after
# every event so far; after each step, after_step LABEL. Steps that change
# nothing are compared too: a drag let go outside the window keeps the piece.
play_pointer_steps() {
  local line label events section
  local -a parts
  section_lines "$pointer_steps" "$1"
  for line in "${section[@]}"; do
    label=${line%% *} events=${line#* }
    [[ $events != "$line" ]] || fail "$pointer_steps: a step without events: $line"
    IFS=';' read -ra parts <<<"$events"
    parts=("${parts[@]# }")
    send_pointer "${parts[@]}"
    expect_frame "$label"
    after_step "$label"
  done
}
