# Cross-compiling the Windows build on Debian with mingw-w64:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model is the one whose libstdc++ has std::thread and
# std::mutex; everything is linked statically, so the .exe needs no DLL beyond
# Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TILVORNADE_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER ${TILVORNADE_MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${TILVORNADE_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${TILVORNADE_MINGW_PREFIX}-windres REQUIRED)
find_program(CMAKE_AR ${TILVORNADE_MINGW_PREFIX}-ar REQUIRED)
find_program(CMAKE_RANLIB ${TILVORNADE_MINGW_PREFIX}-ranlib REQUIRED)
find_program(CMAKE_STRIP ${TILVORNADE_MINGW_PREFIX}-strip)

# Headers and libraries of the target only; programs (makensis, zip) of the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TILVORNADE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc, libstdc++ or winpthread DLL next to the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
