#!/usr/bin/env bash
# The README's way to install for one user: a build configured with
# -DTILVORNADE_INSTALL_GAMESDIR=bin, installed into ~/.local, started from its
# menu entry in a session whose PATH lacks ~/.local/bin (run_installed.sh).
# The build is one of its own, kept in BUILD_DIR so that a later run only
# rebuilds what changed.
#   local_bin.sh CMAKE SOURCE_DIR GENERATOR BUILD_DIR TV_CHECK_TITLE TV_RENDER_KEYS APP_ID
set -euo pipefail
cmake=$1 src=$2 generator=$3 build=$4 check_title=$5 render_keys=$6 app_id=$7
if ! "$cmake" -S "$src" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTILVORNADE_TESTS=OFF -DTILVORNADE_INSTALL_GAMESDIR=bin >"$build.log" 2>&1 ||
  ! "$cmake" --build "$build" -j 4 >>"$build.log" 2>&1; then
  tail -n 40 "$build.log" >&2
  echo "FAIL: the build with -DTILVORNADE_INSTALL_GAMESDIR=bin" >&2
  exit 1
fi
exec "$(dirname "${BASH_SOURCE[0]}")/run_installed.sh" "$cmake" "$build" "$check_title" \
  "$render_keys" "$app_id" bin
