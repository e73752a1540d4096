# shellcheck shell=bash disable=SC2154  # reads frames.sh's and its caller's variables
# Sourced after tests/support/frames.sh by the Linux scripts that play the
# game's window with the pointer and open its controls box (pointer.sh,
# displays.sh). The caller sets, besides what frames.sh reads:
#   screen_width, screen_height  the size of the X screen
#   artifacts, case_name         where the controls box's picture is kept

# pointer_step LABEL EVENT...: the events through send_pointer; the reference
# must change with them, or the step would prove nothing.
pointer_step() {
  local label=$1
  shift
  reference "$scratch/before.rgb"
  send_pointer "$@"
  reference "$scratch/after.rgb"
  ! cmp -s "$scratch/before.rgb" "$scratch/after.rgb" ||
    fail "$(named "$label"): the events change nothing in the reference frame"
  expect_frame "$label"
}

# differs_from WHAT EVENT...: the reference after EVENT... differs from the
# one after codes, so a check that the game got codes and not EVENT... can
# fail (WHAT says what EVENT... would be).
differs_from() {
  local what=$1 kept=("${codes[@]}")
  shift
  reference "$scratch/expected-here.rgb"
  codes=("$@")
  reference "$scratch/otherwise.rgb"
  codes=("${kept[@]}")
  ! cmp -s "$scratch/expected-here.rgb" "$scratch/otherwise.rgb" ||
    fail "$what would look the same in the reference; the check proves nothing"
}

# changing_arrow: sets arrow to an arrow key (as step takes it) that changes
# the reference frame now.
changing_arrow() {
  local kept=("${codes[@]}")
  reference "$scratch/now.rgb"
  for arrow in Left=37 Right=39 Up=38 Down=40; do
    codes=("${kept[@]}" "${arrow#*=}")
    reference "$scratch/arrow.rgb"
    codes=("${kept[@]}")
    cmp -s "$scratch/now.rgb" "$scratch/arrow.rgb" || return 0
  done
  fail "no arrow key changes the frame here"
}

# help_window: waits (30 s at most) for the visible window named as the game
# that is not the game's; sets help.
help_window() {
  local i id
  help=''
  for ((i = 0; i < 300; i++)); do
    for id in $(xdotool search --onlyvisible --name "^$game_name\$" 2>/dev/null); do
      [[ $id == "$window" ]] || { help=$id && return 0; }
    done
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.1
  done
  fail "no controls box within 30 s of F1"
}

# help_gone: waits (10 s at most) until the box's window is gone.
help_gone() {
  local i
  for ((i = 0; i < 100; i++)); do
    xwininfo -id "$help" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "$(named "$1"): the controls box is still open"
}

# geometry_of WINDOW: sets gx gy gw gh.
geometry_of() {
  local info
  info=$(xwininfo -id "$1")
  gx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  gy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  gw=$(sed -n 's/^ *Width: *//p' <<<"$info")
  gh=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# check_help_box: the box shows the text: wholly on the screen, centred over
# the game's window, at least its size, dark text on a light ground.
check_help_box() {
  local mean colours dark game_x game_y game_w game_h
  geometry_of "$window"
  game_x=$gx game_y=$gy game_w=$gw game_h=$gh
  geometry_of "$help"
  ((gx >= 0 && gy >= 0 && gx + gw <= screen_width && gy + gh <= screen_height)) ||
    fail "the controls box ${gw}x$gh at ($gx, $gy) is not wholly on the ${screen_width}x$screen_height screen"
  # Centred over the game on each axis where that leaves room for the
  # decorations (8 pixels a side, 40 for the title bar, times the factor).
  local cx=$((game_x + (game_w - gw) / 2)) cy=$((game_y + (game_h - gh) / 2)) f=$frame_factor
  if ((cx >= 8 * f && cx + gw + 8 * f <= screen_width && (gx < cx - 1 || gx > cx + 1))) ||
    ((cy >= 40 * f && cy + gh + 8 * f <= screen_height && (gy < cy - 1 || gy > cy + 1))); then
    fail "the controls box ${gw}x$gh at ($gx, $gy) is not centred over the game's window"
  fi
  # Drawn for the same factor as the game: at least the game's size.
  ((gw >= game_w && gh >= game_h)) ||
    fail "the controls box is only ${gw}x$gh, the game's window ${game_w}x$game_h"
  import -silent -window "$help" "$scratch/help.png" || fail "cannot take the controls box's picture"
  [[ -z ${artifacts:-} ]] || cp "$scratch/help.png" "$artifacts/$case_name-help.png"
  mean=$(convert "$scratch/help.png" -colorspace Gray -format '%[fx:mean]' info:)
  colours=$(convert "$scratch/help.png" -format '%k' info:)
  # The text's dark pixels: some thousands a line at factor 1.
  dark=$(convert "$scratch/help.png" -colorspace Gray -threshold 40% -negate \
    -format '%[fx:int(mean*w*h)]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.75 && m < 0.97) }' ||
    fail "the controls box looks blank or dark (mean brightness $mean)"
  ((colours > 16 && dark > 20000 * frame_factor * frame_factor / 2)) ||
    fail "the controls box shows too little text ($colours colours, $dark dark pixels)"
  pass "controls box ${gw}x$gh at ($gx, $gy), on the screen, over the game; $dark dark pixels of text"
}
