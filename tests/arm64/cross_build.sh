#!/usr/bin/env bash
# Cross-builds the Linux game for arm64 with cmake/aarch64-linux-gnu.cmake,
# into two folders:
#   cross_build.sh DIR
#     DIR/game   the game with its install rules and icons
#     DIR/rules  the game rules and their tests alone (TILVORNADE_GAME_ONLY),
#                whose ctest runs them through qemu-user
# Needs crossbuild-essential-arm64 and the arm64 -dev packages (dev.sh
# installs them). A second run only brings the folders up to date.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[[ $# -eq 1 ]] || { sed -n '2,9p' "$0" >&2; exit 2; }
dir=$1

# JOBS; builds of one commit stamp one time: its own.
# shellcheck source=/dev/null
source "$root/tools/packages.sh"
# shellcheck source=/dev/null
source "$root/tools/source_date.sh"
default_source_date_epoch "$root"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
build() {  # build FOLDER CMAKE-OPTIONS...
  local folder=$1
  shift
  if [[ ! -f $folder/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$folder" "${generator[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$folder" -j "$JOBS"
}
build "$dir/game" -DTILVORNADE_TESTS=OFF
build "$dir/rules" -DTILVORNADE_TESTS=ON -DTILVORNADE_GAME_ONLY=ON

file -b "$dir/game/app/tilvornade" | grep -q 'ARM aarch64' ||
  { echo "cross_build.sh: $dir/game/app/tilvornade is no arm64 program" >&2; exit 1; }
echo "game:      $dir/game/app/tilvornade"
