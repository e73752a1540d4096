# cmake -DMAKE_ICO=... -DCOMMITTED=... -DOUT=... -P check_ico.cmake
execute_process(COMMAND ${MAKE_ICO} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tv_make_ico failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED}
  RESULT_VARIABLE differs)
if(differs)
  file(SIZE ${OUT} made)
  file(SIZE ${COMMITTED} kept)
  message(FATAL_ERROR "${COMMITTED} (${kept} bytes) is not the icon view::IconArgb() makes "
    "(${made} bytes, in ${OUT}); renew it with: tv_make_ico ${COMMITTED}")
endif()
message(STATUS "the Windows icon file is the built-in icon")
