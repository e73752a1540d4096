# cmake -DMAKE_ICON=... -DCOMMITTED=... -DOUT=... -P check_ico.cmake
execute_process(COMMAND ${MAKE_ICON} --ico ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tv_make_icon --ico failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED}
  RESULT_VARIABLE differs)
if(differs)
  file(SIZE ${OUT} made)
  file(SIZE ${COMMITTED} kept)
  message(FATAL_ERROR "${COMMITTED} (${kept} bytes) is not the icon the icon drawer makes "
    "(${made} bytes, in ${OUT}); renew it with: tv_make_icon --ico ${COMMITTED}")
endif()
message(STATUS "the Windows icon file is the one the built-in pictures make")
