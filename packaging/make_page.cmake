# Puts one of the generated forms of the controls (from game/controls.txt, by
# tools/make_controls.cmake) into a configured template at build time, and for
# the manual page runs scdoc over the result.
#   cmake -DTEMPLATE=... -DCONTROLS=... -DOUTPUT=... [-DSCDOC=scdoc]
#         -P make_page.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var TEMPLATE CONTROLS OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_page.cmake: ${var} is not set")
  endif()
endforeach()
file(READ "${TEMPLATE}" text)
file(READ "${CONTROLS}" controls)
string(STRIP "${controls}" controls)
string(FIND "${text}" "@TILVORNADE_CONTROLS@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no @TILVORNADE_CONTROLS@")
endif()
string(REPLACE "@TILVORNADE_CONTROLS@" "${controls}" text "${text}")
if(NOT DEFINED SCDOC)
  file(WRITE "${OUTPUT}.tmp" "${text}")
else()
  file(WRITE "${OUTPUT}.scd" "${text}")
  execute_process(COMMAND "${SCDOC}" INPUT_FILE "${OUTPUT}.scd" OUTPUT_FILE "${OUTPUT}.tmp"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${OUTPUT}.scd:\n${err}")
  endif()
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
