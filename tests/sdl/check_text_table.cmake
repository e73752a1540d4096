# Regenerates the text table and compares it with the committed one.
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "tv_make_text_table failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED}
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "view/text_table.cpp is out of date: run ./dev.sh texts "
                      "(a fresh one is at ${OUT})")
endif()
