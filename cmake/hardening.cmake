# The hardening flags of every Linux build, ./dev.sh play's included: a
# position-independent executable, the strong stack protector, stack-clash
# protection, control-flow protection (CET on x86, branch protection on
# arm64), _FORTIFY_SOURCE where the build optimises, and a read-only,
# immediately bound relocation table.
#
# A distribution's build turns them off with -DTILVORNADE_HARDENING=OFF and
# brings its own (debian/rules does, so that dpkg-buildflags decides): CMake
# puts add_compile_options after CMAKE_CXX_FLAGS, so ours would win otherwise.
include_guard(GLOBAL)

# tv_fortify_wanted(FLAGS OUT): OUT is ON where compiler flags FLAGS optimise
# (their last -O is not -O0), so that _FORTIFY_SOURCE works, and name no
# _FORTIFY_SOURCE level of their own, which is then kept.
function(tv_fortify_wanted flags out)
  string(REGEX MATCHALL "(^|[ \t])-O[^ \t]*" opts "${flags}")
  list(POP_BACK opts last)
  string(STRIP "${last}" last)
  if(flags MATCHES "_FORTIFY_SOURCE" OR last STREQUAL "" OR last STREQUAL "-O0")
    set(${out} OFF PARENT_SCOPE)
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()
# The tests read the function alone (cmake -P).
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(TILVORNADE_HARDENING "Add the project's own hardening flags (Linux builds)" ON)

set(TILVORNADE_FORTIFIED OFF)
if(TILVORNADE_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  # Each flag only where this compiler and target take it: -fcf-protection is
  # x86 only, -mbranch-protection arm64 only.
  set(tv_wanted -fstack-protector-strong -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    list(APPEND tv_wanted -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND tv_wanted -mbranch-protection=standard)
  endif()
  foreach(tv_flag IN LISTS tv_wanted)
    string(MAKE_C_IDENTIFIER "TV_HAS${tv_flag}" tv_var)
    check_cxx_compiler_flag(${tv_flag} ${tv_var})
    if(${tv_var})
      add_compile_options(${tv_flag})
    endif()
  endforeach()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" TV_HAS_RELRO_NOW)
  if(TV_HAS_RELRO_NOW)
    add_link_options(LINKER:-z,relro,-z,now)
  endif()

  # _FORTIFY_SOURCE works only when optimising and warns otherwise. The build
  # type alone does not tell (dh configures CMAKE_BUILD_TYPE=None and passes
  # -O2 in CXXFLAGS), so the flags in effect decide. Not in the sanitizers'
  # builds: AddressSanitizer checks those calls itself, and the fortified
  # variants would go round its interceptors. TILVORNADE_FORTIFIED tells the
  # tests whether a single-configuration build got it.
  if(CMAKE_CONFIGURATION_TYPES)
    set(tv_configs ${CMAKE_CONFIGURATION_TYPES})
  else()
    set(tv_configs "${CMAKE_BUILD_TYPE}")
  endif()
  foreach(tv_config IN LISTS tv_configs)
    if(TILVORNADE_SANITIZE)
      break()
    endif()
    string(TOUPPER "${tv_config}" tv_upper)
    tv_fortify_wanted("${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${tv_upper}}" tv_fortify)
    if(NOT tv_fortify)
      continue()
    endif()
    set(TILVORNADE_FORTIFIED ON)
    if(CMAKE_CONFIGURATION_TYPES)
      add_compile_options("$<$<CONFIG:${tv_config}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    else()
      add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    endif()
  endforeach()
endif()
