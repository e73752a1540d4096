#!/usr/bin/env bash
# Runs PROGRAM on a private Xvfb display of its own (no window manager, 96
# dpi, no desktop scaling), through SDL's X11 driver, and ends with its exit
# code; the display goes with it.
#   in_xvfb.sh PROGRAM [ARGUMENT...]
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

(($# >= 1)) || { echo "usage: in_xvfb.sh PROGRAM [ARGUMENT...]" >&2; exit 2; }
scratch=$(mktemp -d)
XVFB_PID=''
trap 'stop_group "$XVFB_PID"; rm -rf "$scratch"' EXIT
start_private_xvfb "$scratch" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"
status=0
env -u WAYLAND_DISPLAY -u GDK_SCALE DISPLAY="$XVFB_DISPLAY" SDL_VIDEODRIVER=x11 "$@" || status=$?
exit "$status"
