#!/usr/bin/env bash
# One entry point for players and contributors on Debian 12:
#   ./dev.sh play            install what is missing, build, start the game
#   ./dev.sh test            install, build and run every test (what CI runs)
#   ./dev.sh test --fast     only the plain build's unit tests
#   ./dev.sh bench           benchmarks and the start-up comparison
#   ./dev.sh shots           regenerate the README screenshots
# Packages are installed with apt-get only when missing, so a second run is quick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# Build and run the game.
# SDL2_image only draws the desktop icons at build time; the game never loads it.
PLAY_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev libx11-dev fonts-ipafont-gothic)
# Everything the tests need on top: test frameworks, a headless X server and
# its tools, clang for the fuzzer and the packaging validators.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool x11-utils x11-xserver-utils imagemagick
  clang libclang-rt-14-dev desktop-file-utils appstream file dpkg-dev)

JOBS=$(nproc 2>/dev/null || echo 2)

log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

install_packages() {
  local missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  log "installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# configure_build DIR [cmake options...]
configure_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

run_ctest() {
  ctest --test-dir "$1" --output-on-failure -j "$JOBS" "${@:2}"
}

cmd_play() {
  install_packages "${PLAY_PACKAGES[@]}"
  configure_build build/release -DTILVORNADE_TESTS=OFF
  if [[ ! -x build/release/app/tilvornade ]]; then
    echo "The game rules are built, but the game window is not part of this version yet." >&2
    exit 1
  fi
  exec build/release/app/tilvornade
}

cmd_test() {
  local fast=0
  [[ ${1:-} == --fast ]] && fast=1
  install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

  log "plain build and tests"
  configure_build build/release -DTILVORNADE_TESTS=ON -DTILVORNADE_BENCH=ON
  run_ctest build/release
  [[ $fast -eq 1 ]] && return 0

  log "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
  configure_build build/sanitize -DTILVORNADE_SANITIZE=ON -DTILVORNADE_TESTS=ON
  # fontconfig's own process-long allocations are suppressed (tests/lsan.supp).
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    run_ctest build/sanitize -LE no-sanitize

  if [[ -d fuzz ]]; then
    log "bounded fuzzing run"
    CC=clang CXX=clang++ configure_build build/fuzz -DTILVORNADE_FUZZ=ON -DTILVORNADE_TESTS=OFF \
      -DTILVORNADE_GAME_ONLY=ON
    fuzz/run.sh build/fuzz
  fi
}

cmd_bench() {
  install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  configure_build build/bench -DCMAKE_BUILD_TYPE=Release -DTILVORNADE_TESTS=OFF -DTILVORNADE_BENCH=ON
  if [[ -x bench/run.sh ]]; then
    bench/run.sh build/bench
  else
    echo "no benchmarks yet" >&2
  fi
}

cmd_shots() {
  install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  configure_build build/release -DTILVORNADE_TESTS=ON
  build/release/tools/tv_screenshots docs
}

case ${1:-} in
  play) cmd_play ;;
  test) shift; cmd_test "$@" ;;
  bench) cmd_bench ;;
  shots) cmd_shots ;;
  *)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
