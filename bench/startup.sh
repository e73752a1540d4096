#!/usr/bin/env bash
# Start-up and memory of the game against the floor program, side by side:
# both run in turn (the order swapped every round) on a private Xvfb display;
# each run is timed from its start to its first frame being visible in the X
# server, and its peak resident memory is read 200 ms after that frame.
# Then key to frame through the X server, and the shared libraries the game
# links and loads.
#   bench/startup.sh BUILD_DIR [ROUNDS]
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"
build=$(cd "${1:?usage: bench/startup.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-21}
game=$build/app/tilvornade
for tool in "$game" "$build/bench/tv_floor" "$build/bench/tv_bench_aux" "$build/bench/tv_first_frame"; do
  [[ -x $tool ]] || { echo "startup: $tool is not built" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup: Xvfb is not installed (xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and says which once it
# is ready for clients.
start_private_xvfb "$work" -screen 0 1280x1024x24 -nolisten tcp -br -noreset || true
xvfb_pid=$XVFB_PID
[[ -n $XVFB_DISPLAY ]] || { echo "startup: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=$XVFB_DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER GDK_SCALE

# What each program is meant to show first, and the font the floor opens.
"$build/bench/tv_bench_aux" title "$work/game.frame"
"$build/bench/tv_floor" --frame "$work/floor.frame"
mapfile -t font < <("$build/bench/tv_bench_aux" font)

run() {  # run NAME -> appends "ms kib" to $work/NAME.txt
  local line
  case $1 in
    game) line=$("$build/bench/tv_first_frame" "$work/game.frame" "$work/game.maps" "$game") ;;
    floor) line=$("$build/bench/tv_first_frame" "$work/floor.frame" "$work/floor.maps" \
      "$build/bench/tv_floor" "${font[0]}" "${font[1]}") ;;
  esac
  [[ $line =~ first_frame_ms=([0-9.]+).*peak_rss_kib=([0-9]+) ]] || {
    echo "startup: unexpected result from $1: $line" >&2
    exit 1
  }
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" >>"$work/$1.txt"
}

# One untimed round first, so both start with the same files in the cache.
run game && run floor
rm -f "$work/game.txt" "$work/floor.txt"
for ((i = 0; i < rounds; i++)); do
  if ((i % 2)); then run floor && run game; else run game && run floor; fi
done

median() {  # median FILE COLUMN
  sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
g_ms=$(median "$work/game.txt" 1)
f_ms=$(median "$work/floor.txt" 1)
g_kib=$(median "$work/game.txt" 2)
f_kib=$(median "$work/floor.txt" 2)
verdict() { awk -v r="$1" -v b="$2" 'BEGIN { print (r <= b) ? "met" : "MISSED" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
r_ms=$(ratio "$g_ms" "$f_ms")
r_kib=$(ratio "$g_kib" "$f_kib")

echo
echo "start-up under Xvfb ($(nproc) CPUs, $(date -u +%F); medians of $rounds interleaved runs each)"
printf '%-34s %10s %10s %8s  %-15s %s\n' "measure" "game" "floor" "ratio" "budget" "verdict"
printf '%-34s %10s %10s %8s  %-15s %s\n' "exec to first visible frame (ms)" "$g_ms" "$f_ms" \
  "$r_ms" "<= 1.25x floor" "$(verdict "$r_ms" 1.25)"
printf '%-34s %10s %10s %8s  %-15s %s\n' "peak resident memory (MiB)" \
  "$(awk -v k="$g_kib" 'BEGIN { printf "%.1f", k / 1024 }')" \
  "$(awk -v k="$f_kib" 'BEGIN { printf "%.1f", k / 1024 }')" \
  "$r_kib" "<= 1.3x floor" "$(verdict "$r_kib" 1.3)"

# For context, key to frame through this X server (SDL's x11 driver: the
# present is a MIT-SHM put of the window surface and a round trip). The
# allocations counted here happen inside Xlib/xcb, in the XSync that
# SDL_UpdateWindowSurface makes, not in the game's own work, which the dummy
# driver rows above measure; so this row is shown whole but judges nothing.
if [[ -x $build/bench/tv_bench ]]; then
  echo
  echo "key to frame on the X server (x11 video driver, for context; allocations are Xlib's)"
  SDL_VIDEODRIVER=x11 "$build/bench/tv_bench" --summary-only --benchmark_filter='^KeyToFrame' \
    --benchmark_repetitions=5 --benchmark_min_time=0.1 | sed -n '/^benchmark/,$p' || true
fi

libs() { awk '$6 ~ /\.so/ { n = split($6, p, "/"); print p[n] }' "$1" | sort -u; }
echo
echo "shared libraries of $(basename "$game")"
echo "  linked (NEEDED):   $(readelf -d "$game" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')"
unused=$(ldd -u -r "$game" 2>/dev/null | awk 'NR > 1 { n = split($1, p, "/"); printf "%s ", p[n] }')
echo "  linked but unused: ${unused:-none}"
echo "  loaded at run time: $(libs "$work/game.maps" | wc -l) (the floor program: $(libs "$work/floor.maps" | wc -l))"
extra=$(comm -23 <(libs "$work/game.maps") <(libs "$work/floor.maps") | tr '\n' ' ')
echo "  loaded beyond the floor's: ${extra:-none}"
gl=$(libs "$work/game.maps" | grep -E '^lib(GL|GLX|GLdispatch|EGL|GLES|OpenGL|vulkan)[.-]' | tr '\n' ' ' || true)
echo "  GL, EGL or Vulkan loaded: ${gl:-none}"
# Debian's libSDL2 itself needs these (for its KMSDRM driver); the floor loads them too.
drm=$(libs "$work/game.maps" | grep -E '^lib(gbm|drm)[.-]' | tr '\n' ' ' || true)
echo "  DRM/GBM loaded (needed by libSDL2 itself): ${drm:-none}"
