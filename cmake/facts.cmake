# The game's facts, read from view/facts.txt (cmake/data_file.cmake), for
# CMake and, through view/facts.h written from them into the build folder,
# for the code. Sets TILVORNADE_GAME_NAME, TILVORNADE_FRAME_WIDTH,
# TILVORNADE_FRAME_HEIGHT, TILVORNADE_WINDOW_LEFT and TILVORNADE_WINDOW_TOP,
# and TILVORNADE_GENERATED_INCLUDE_DIR, the folder of the written headers.
include(${CMAKE_CURRENT_LIST_DIR}/data_file.cmake)
set(facts_file ${PROJECT_SOURCE_DIR}/view/facts.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${facts_file})
tv_read_data(${facts_file} TV_FACT)
foreach(fact GameName:GAME_NAME FrameWidth:FRAME_WIDTH FrameHeight:FRAME_HEIGHT
    WindowLeft:WINDOW_LEFT WindowTop:WINDOW_TOP)
  string(REPLACE ":" ";" pair ${fact})
  list(GET pair 0 name)
  list(GET pair 1 cmake_name)
  if(NOT DEFINED TV_FACT_${name})
    message(FATAL_ERROR "view/facts.txt: no line `${name} = VALUE`")
  endif()
  if(NOT name STREQUAL "GameName" AND NOT TV_FACT_${name} MATCHES "^[0-9]+$")
    message(FATAL_ERROR "view/facts.txt: ${name} is not a whole number: ${TV_FACT_${name}}")
  endif()
  set(TILVORNADE_${cmake_name} "${TV_FACT_${name}}")
endforeach()
if(NOT TILVORNADE_GAME_NAME MATCHES "^[^\"\\\\]+$")
  message(FATAL_ERROR "view/facts.txt: the GameName cannot hold a quote or a backslash")
endif()
set(TILVORNADE_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/view/facts.h.in
  ${TILVORNADE_GENERATED_INCLUDE_DIR}/view/facts.h @ONLY)
unset(facts_file)
