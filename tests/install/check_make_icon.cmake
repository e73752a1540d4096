# The icon tool refuses sizes it has no crisp picture for (neither one of
# its own nor a whole multiple of 32), and then writes nothing.
#   cmake -DMAKE_ICON=... -P check_make_icon.cmake
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)

make_scratch_dir(scratch)
set(out "${scratch}/icon.png")
foreach(size "" 0 17 31 36 100 -32 32x abc 8192)
  execute_process(COMMAND "${MAKE_ICON}" ${size} "${out}" RESULT_VARIABLE rc
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 1)
    fail("tv_make_icon '${size}' exited with '${rc}', expected 1")
  endif()
  if(EXISTS "${out}")
    fail("tv_make_icon '${size}' wrote a file")
  endif()
endforeach()
execute_process(COMMAND "${MAKE_ICON}" 96 "${out}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${out}")
  fail("tv_make_icon 96 failed (${rc})")
endif()
file(REMOVE_RECURSE "${scratch}")
