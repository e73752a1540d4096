#!/usr/bin/env bash
# One entry point for players and contributors on Debian 12; the commands are
# in usage() below (./dev.sh with no command shows them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

usage() {
  cat >&2 <<'EOF'
usage: ./dev.sh COMMAND
  play              install what is missing, build (build/play), start the game
  test              install, build and run every test (what CI runs)
  test --fast       only the plain build's tests (build/fast), without Wine,
                    the browsers and the slow ones
  windows           cross-build tilvornade.exe, its zip and installer (build/windows)
  web               build the web page into build/web and serve it on 127.0.0.1
  web --build-only  only build it
  bench             benchmarks and the start-up comparison (build/bench)
  shots             redraw the README screenshots in docs/ (build/shots)
  texts             regenerate the built-in text table, view/text_table.cpp (build/texts)
  artwork           redraw the icons kept in the tree (packaging/artwork,
                    platform/web/icons) with the icon drawer (build/artwork)
Packages are installed with apt-get only when missing, so a second run is
quick. Each command builds in a folder of its own. JOBS=N sets how many
build and test jobs run at once (default: one a CPU).
EOF
  exit 2
}

# Build and run the game.
PLAY_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev
  libfontconfig-dev libx11-dev fonts-ipafont-gothic scdoc)
# Everything the Linux tests need on top: test frameworks, SDL2_image (the
# reference frames' and the icon drawer's PNG files), a headless X server, a window manager and a Wayland compositor (with Mesa's software GL
# for the deep-colour and Wayland paths), clang for the fuzzer, the packaging
# validators, and the Debian package's tools (debhelper, lintian,
# hardening-check from devscripts, gio from libglib2.0-bin to start the menu
# entry, man-db to show the manual page, autopkgtest and xauth for the
# package's own test).
TEST_PACKAGES=(libgtest-dev libbenchmark-dev libsdl2-image-dev xvfb xdotool x11-utils
  x11-xserver-utils imagemagick clang libclang-rt-14-dev desktop-file-utils appstream file dpkg-dev weston openbox
  libgl1-mesa-dri procps build-essential debhelper lintian devscripts libglib2.0-bin man-db
  autopkgtest xauth)
# The arm64 cross build and its tests under qemu-user: the cross compiler,
# qemu, and the arm64 libraries from Debian's multiarch archive.
ARM64_PACKAGES=(crossbuild-essential-arm64 qemu-user-static libc6:arm64 libsdl2-dev:arm64
  libsdl2-ttf-dev:arm64 libfontconfig-dev:arm64 libx11-dev:arm64 libgtest-dev:arm64)
# The check that a second build of every artefact gives the same bytes: a
# shifted clock, and diffoscope to show where two files differ.
REPRO_PACKAGES=(faketime diffoscope-minimal)

# install_packages PACKAGE..., log MESSAGE and JOBS.
source tools/packages.sh
# Builds of one commit stamp one time: its own.
source tools/source_date.sh
default_source_date_epoch "$PWD"

# add_arm64_architecture: lets apt install arm64 packages beside the build
# machine's (their lists come with install_packages' apt-get update).
add_arm64_architecture() {
  dpkg --print-foreign-architectures | grep -qx arm64 && return 0
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  log "adding the arm64 architecture to dpkg"
  "${sudo[@]}" dpkg --add-architecture arm64
}

# configure DIR [cmake options...]: Ninja here; any generator works.
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
# build DIR [cmake --build options...]
build() { cmake --build "$1" -j "$JOBS" "${@:2}"; }
# configure_build DIR [cmake options...]: both, every target.
configure_build() {
  configure "$@"
  build "$1"
}

run_ctest() {
  ctest --test-dir "$1" --output-on-failure -j "$JOBS" "${@:2}"
}

cmd_play() {
  install_packages "${PLAY_PACKAGES[@]}"
  configure_build build/play -DTILVORNADE_TESTS=OFF
  exec build/play/app/tilvornade
}

cmd_test() {
  local fast=0
  case ${1:-} in
    --fast) fast=1 ;;
    '') ;;
    *) usage ;;
  esac
  install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

  if [[ $fast -eq 1 ]]; then
    log "plain build and tests, without the slow ones"
    configure_build build/fast -DTILVORNADE_TESTS=ON -DTILVORNADE_BENCH=ON
    run_ctest build/fast -LE slow
    return 0
  fi

  # Node and npm only where no node is there: one from elsewhere brings its
  # own npm, which Debian's would conflict with.
  local web=(emscripten python3 chromium firefox-esr webkit2gtk-driver)
  command -v node >/dev/null || web+=(nodejs)
  command -v npm >/dev/null || web+=(npm)
  install_packages "${web[@]}"
  log "Windows cross build (installs mingw-w64, NSIS and Wine when missing)"
  platform/win32/build.sh build/windows
  log "arm64 cross build"
  add_arm64_architecture
  install_packages "${ARM64_PACKAGES[@]}" "${REPRO_PACKAGES[@]}"
  tests/arm64/cross_build.sh build/arm64
  # The plain pass uses CMake's default generator, as packagers do, so a
  # build that only works with Ninja cannot slip through.
  log "plain build (default generator) and tests, with the Windows suite under Wine, the web suite in the browsers, the arm64 suite under qemu and the second build of every artefact"
  cmake -S . -B build/plain -DTILVORNADE_TESTS=ON -DTILVORNADE_BENCH=ON \
    -DTILVORNADE_WINE_TESTS=ON -DTILVORNADE_WINDOWS_BUILD_DIR="$PWD/build/windows" \
    -DTILVORNADE_WEB_TESTS=ON \
    -DTILVORNADE_ARM64_TESTS=ON -DTILVORNADE_ARM64_BUILD_DIR="$PWD/build/arm64" \
    -DTILVORNADE_REPRO_TESTS=ON >/dev/null
  build build/plain
  run_ctest build/plain

  log "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
  configure_build build/sanitize -DTILVORNADE_SANITIZE=ON -DTILVORNADE_TESTS=ON
  # fontconfig's own process-long allocations are suppressed (tests/lsan.supp).
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    run_ctest build/sanitize -LE 'no-sanitize|slow'

  log "bounded fuzzing run"
  CC=clang CXX=clang++ configure_build build/fuzz -DTILVORNADE_FUZZ=ON -DTILVORNADE_TESTS=OFF \
    -DTILVORNADE_GAME_ONLY=ON
  fuzz/run.sh build/fuzz
}

cmd_windows() { platform/win32/build.sh build/windows; }

cmd_web() { platform/web/build.sh "$@"; }

cmd_bench() {
  install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" chromium
  configure_build build/bench -DCMAKE_BUILD_TYPE=Release -DTILVORNADE_TESTS=OFF -DTILVORNADE_BENCH=ON
  bench/run.sh build/bench
  platform/web/build.sh --build-only
  bench/web/run.sh build/web
}

cmd_shots() {
  install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  configure build/shots -DTILVORNADE_TESTS=ON
  build build/shots --target tv_screenshots
  build/shots/tools/tv_screenshots docs
  platform/win32/build.sh build/windows
  tests/wine/screenshot.sh build/windows docs/windows.png
  platform/web/build.sh --build-only
  tests/web/with_npm.sh node tests/web/shot.js build/web docs/web.png
}

cmd_artwork() {
  install_packages "${PLAY_PACKAGES[@]}" libsdl2-image-dev
  configure build/artwork -DTILVORNADE_TESTS=OFF -DTILVORNADE_DEV_TOOLS=ON
  build build/artwork --target tv_make_icon
  cmake -DMAKE_ICON=build/artwork/packaging/tv_make_icon -DSOURCE_DIR="$PWD" \
    -DOUT=build/artwork/drawn -DRENEW=ON -P tools/artwork.cmake
}

cmd_texts() {
  install_packages "${PLAY_PACKAGES[@]}"
  configure build/texts -DTILVORNADE_TESTS=OFF -DTILVORNADE_DEV_TOOLS=ON
  build build/texts --target tv_make_text_table
  build/texts/tools/tv_make_text_table view/text_table.cpp
  log "wrote view/text_table.cpp"
}

command=${1:-}
[[ $# -eq 0 ]] || shift
case $command in
  play | windows | bench | shots | texts | artwork) [[ $# -eq 0 ]] || usage; "cmd_$command" ;;
  test | web) "cmd_$command" "$@" ;;
  *) usage ;;
esac
