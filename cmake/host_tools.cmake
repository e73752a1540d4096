# Programs the tests run: the text-table generator and the reference-frame
# renderer (tools/). They have to run on the build machine, whatever the
# target; a build without tests needs none of them.
#
# In a native build they are ordinary targets. In a cross build (an arm64
# package with dpkg-buildpackage -a, cmake/aarch64-linux-gnu.cmake) this same
# source tree is configured once more, for the build machine, as a nested
# build in BUILD/host-tools with TILVORNADE_HOST_TOOLS_ONLY, and its programs
# stand here as imported executables of the same names. So
# `$<TARGET_FILE:tv_render_keys>` means the build machine's program in both,
# and the rules that use it need no case of their own.
#
# Cache settings:
#   TILVORNADE_HOST_TOOLS       build the host programs in a cross build
#                               (default: on when the target is Linux)
#   TILVORNADE_HOST_CXX         the build machine's C++ compiler (default:
#                               $CXX_FOR_BUILD, else c++)
option(TILVORNADE_HOST_TOOLS_ONLY
  "Build only the programs the build runs (the nested build of a cross build)" OFF)

# The programs, by name; each lands in host-tools/bin. They serve the
# tests (the text-table check, the reference frames), so a package build,
# with its tests off, needs nothing of the build machine's but a compiler.
set(TILVORNADE_HOST_TOOL_NAMES)
if(TILVORNADE_TESTS AND NOT TILVORNADE_GAME_ONLY)
  list(APPEND TILVORNADE_HOST_TOOL_NAMES tv_make_text_table tv_render_keys tv_screenshots)
endif()

if(NOT CMAKE_CROSSCOMPILING OR NOT TILVORNADE_HOST_TOOL_NAMES)
  return()
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(host_tools_default ON)
else()
  set(host_tools_default OFF)
endif()
option(TILVORNADE_HOST_TOOLS "Build the programs the build runs for the build machine"
  ${host_tools_default})
if(NOT TILVORNADE_HOST_TOOLS)
  return()
endif()

if(NOT TILVORNADE_HOST_CXX)
  if(DEFINED ENV{CXX_FOR_BUILD})
    set(host_cxx_names $ENV{CXX_FOR_BUILD})
  else()
    set(host_cxx_names c++ g++)
  endif()
  # A toolchain file may keep the search in the target's root; compilers are
  # programs of the build machine.
  find_program(TILVORNADE_HOST_CXX NAMES ${host_cxx_names} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT TILVORNADE_HOST_CXX)
    message(FATAL_ERROR "A cross build needs a C++ compiler for the build machine too "
                        "(install g++, or set TILVORNADE_HOST_CXX)")
  endif()
endif()

set(host_dir ${PROJECT_BINARY_DIR}/host-tools)
set(host_programs)
foreach(name IN LISTS TILVORNADE_HOST_TOOL_NAMES)
  list(APPEND host_programs ${host_dir}/bin/${name})
endforeach()
set(host_generator -G ${CMAKE_GENERATOR})
if(CMAKE_MAKE_PROGRAM)
  list(APPEND host_generator -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM})
endif()

include(ExternalProject)
# The target's compilers, flags and pkg-config search path (what
# dpkg-buildpackage -a and dh put into the environment) must not reach the
# build machine's compiler.
set(host_env ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS
  --unset=CPPFLAGS --unset=LDFLAGS --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_LIBDIR
  --unset=PKG_CONFIG_SYSROOT_DIR)
ExternalProject_Add(tv_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  STAMP_DIR ${host_dir}/stamp
  TMP_DIR ${host_dir}/tmp
  CONFIGURE_COMMAND ${host_env} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
    ${host_generator} -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${TILVORNADE_HOST_CXX}
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=<BINARY_DIR>/bin -DTILVORNADE_HOST_TOOLS_ONLY=ON
    -DTILVORNADE_TESTS=${TILVORNADE_TESTS}
  BUILD_COMMAND ${host_env} ${CMAKE_COMMAND} --build <BINARY_DIR> --target
    ${TILVORNADE_HOST_TOOL_NAMES}
  INSTALL_COMMAND ""
  # The nested build decides itself what is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_programs})

foreach(name IN LISTS TILVORNADE_HOST_TOOL_NAMES)
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${host_dir}/bin/${name})
  add_dependencies(${name} tv_host_tools)
endforeach()
