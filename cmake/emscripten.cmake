# Toolchain for the web build with Debian's em++:
#   cmake -S . -B build/web-cmake -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# It is Emscripten's own toolchain file plus what every translation unit of
# the game needs there: C++ exceptions, which em++ leaves out unless asked
# (a throw would abort the page instead of reaching the game's handlers).
# Emscripten's frozen library cache is used as installed, so EM_CACHE stays
# unset.
if(NOT TV_EMSCRIPTEN_ROOT)
  find_program(TV_EM_CONFIG em-config)
  if(TV_EM_CONFIG)
    execute_process(COMMAND ${TV_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE TV_EMSCRIPTEN_ROOT
      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE em_config_result)
    if(NOT em_config_result EQUAL 0)
      unset(TV_EMSCRIPTEN_ROOT)
    endif()
  endif()
  if(NOT TV_EMSCRIPTEN_ROOT)
    set(TV_EMSCRIPTEN_ROOT /usr/share/emscripten)
  endif()
  set(TV_EMSCRIPTEN_ROOT ${TV_EMSCRIPTEN_ROOT} CACHE PATH "Where em++ keeps its CMake files")
endif()
include(${TV_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
# The whole site has to stay small (the wasm travels inside the page), so
# the web build is a MinSizeRel one (-Os; -Oz saves 2 KiB and doubles the
# cost of a key).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
