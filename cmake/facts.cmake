# The game's facts for CMake, read from view/facts.h, where the C++ code
# takes them from too. Sets TILVORNADE_GAME_NAME, TILVORNADE_FRAME_WIDTH,
# TILVORNADE_FRAME_HEIGHT, TILVORNADE_WINDOW_LEFT and TILVORNADE_WINDOW_TOP.
set(facts_header ${CMAKE_CURRENT_LIST_DIR}/../view/facts.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${facts_header})
file(STRINGS ${facts_header} facts_lines REGEX "^inline constexpr ")
foreach(fact GameName:GAME_NAME FrameWidth:FRAME_WIDTH FrameHeight:FRAME_HEIGHT
    WindowLeft:WINDOW_LEFT WindowTop:WINDOW_TOP)
  string(REPLACE ":" ";" pair ${fact})
  list(GET pair 0 cxx_name)
  list(GET pair 1 cmake_name)
  set(value "")
  foreach(line IN LISTS facts_lines)
    # A string or a whole number; one test at a time, as each match resets
    # CMAKE_MATCH_1.
    if(line MATCHES "[ *]${cxx_name} = \"([^\"]*)\";")
      set(value "${CMAKE_MATCH_1}")
    elseif(line MATCHES "[ *]${cxx_name} = ([0-9]+);")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(value STREQUAL "")
    message(FATAL_ERROR "view/facts.h: no line `inline constexpr ... ${cxx_name} = VALUE;`")
  endif()
  set(TILVORNADE_${cmake_name} "${value}")
endforeach()
unset(facts_header)
unset(facts_lines)
