# Whether _FORTIFY_SOURCE is added follows the compiler flags in effect, not
# the build type: only where the last -O optimises, and never over the
# builder's own level.
#   cmake -DHARDENING_SCRIPT=cmake/hardening.cmake -P check_fortify.cmake
cmake_minimum_required(VERSION 3.25)
include(${HARDENING_SCRIPT})

# flags | wanted
set(cases
  "-g -O2 -ffile-prefix-map=/src=.|ON"
  "-O2|ON"
  "-Os|ON"
  "-Og -g|ON"
  "-O|ON"
  "-O3 -DNDEBUG|ON"
  "-g -O0 -O2|ON"
  "-g\t-O2|ON"
  "|OFF"
  "-g|OFF"
  "-O0|OFF"
  "-O2 -O0|OFF"
  "-g -O2 -D_FORTIFY_SOURCE=3|OFF"
  "-Wp,-D_FORTIFY_SOURCE=2 -O2|OFF"
  "-fno-omit-frame-pointer -g|OFF")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 flags)
  list(GET parts 1 want)
  tv_fortify_wanted("${flags}" got)
  if(NOT got STREQUAL want)
    string(APPEND failures "\n  '${flags}': ${got}, expected ${want}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "_FORTIFY_SOURCE judged wrongly:${failures}")
endif()
