#!/usr/bin/env bash
# Cross-compiles the Windows game on Debian 12 with mingw-w64, with its zip
# and installer, and the probe the Wine tests use; usage() says how.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# log, JOBS and install_packages.
source "$root/tools/packages.sh"

usage() {
  cat >&2 <<'EOF'
usage: platform/win32/build.sh [--no-install] [BUILD_DIR]
Cross-builds the Windows game, its zip and installer into BUILD_DIR
(default build/windows) and prints where they are. Installs the cross tools
with apt-get when they are missing (as root, or through sudo), unless
--no-install.
EOF
  exit 2
}

install=1
if [[ ${1:-} == --no-install ]]; then
  install=0
  shift
fi
[[ $# -le 1 && ${1:-} != -* ]] || usage
build=${1:-$root/build/windows}

# The cross compiler and its binutils, the installer maker, and for the
# tests under Wine: the 64-bit Wine, the X libraries its display driver
# loads at run time (recommended, not required, by Debian's package), the
# Japanese font the GDI case maps to, Wine's own fonts (the caption buttons
# of the README's picture), and a headless X server with its tools.
packages=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip
  wine wine64 libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3
  fonts-ipafont-gothic fonts-wine xvfb xdotool x11-utils x11-xserver-utils imagemagick)
if [[ $install -eq 1 ]]; then
  install_packages "${packages[@]}"
fi

# Builds of one commit stamp one time: its own.
source "$root/tools/source_date.sh"
default_source_date_epoch "$root"

# Configured every time, so a changed option or CMakeLists.txt is taken up;
# a folder first made with another generator keeps that one.
generator=()
if [[ ! -f $build/CMakeCache.txt ]] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
log "Windows build in $build"
cmake -S "$root" -B "$build" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTILVORNADE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$JOBS"

echo "game:      $build/app/tilvornade.exe"
for f in "$build"/packaging/windows/*.zip "$build"/packaging/windows/*-setup.exe; do
  [[ -e $f ]] || { echo "build.sh: the zip or the installer was not made" >&2; exit 1; }
  echo "package:   $f"
done
