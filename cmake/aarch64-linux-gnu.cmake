# Cross-compiling the Linux game for arm64 (Raspberry Pi OS, Debian arm64)
# on Debian with crossbuild-essential-arm64 and the arm64 -dev packages of
# the libraries (multiarch, dpkg --add-architecture arm64):
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The programs the tests run on the build machine (the text-table generator,
# the reference frames) are built for it (cmake/host_tools.cmake). Tests run
# through qemu-user, called by name: binfmt_misc may not be set up.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TILVORNADE_CROSS_TRIPLE aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER ${TILVORNADE_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER ${TILVORNADE_CROSS_TRIPLE}-g++ REQUIRED)
# pkg-config of the target: it reads the arm64 .pc files.
find_program(PKG_CONFIG_EXECUTABLE ${TILVORNADE_CROSS_TRIPLE}-pkg-config)

# Multiarch: the arm64 libraries live beside the build machine's ones, in
# /usr/lib/aarch64-linux-gnu, and CMake finds them by the compiler's
# library architecture. Programs come from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# No -L: the installed libc6:arm64 brings its own loader, which qemu finds
# by the path in the program.
find_program(TILVORNADE_QEMU qemu-aarch64-static)
if(TILVORNADE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TILVORNADE_QEMU})
endif()
