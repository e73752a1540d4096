# Writes the page's template from index.html.in with the game's facts
# (view/facts.txt, read by cmake/facts.cmake) and its controls table (made
# from game/controls.txt by tools/make_controls.cmake) filled in, so the page
# writes neither again. make_site.py then puts the game itself into it.
#   cmake -DTEMPLATE=index.html.in -DCONTROLS=controls.html -DNAME=... -DWIDTH=...
#         -DHEIGHT=... -DOUT=... -P make_page.cmake
cmake_minimum_required(VERSION 3.25)
foreach(input TEMPLATE CONTROLS NAME WIDTH HEIGHT OUT)
  if(NOT DEFINED ${input} OR "${${input}}" STREQUAL "")
    message(FATAL_ERROR "make_page.cmake: ${input} is not set")
  endif()
endforeach()
file(READ "${TEMPLATE}" text)
file(READ "${CONTROLS}" controls)
string(STRIP "${controls}" controls)
foreach(pair "@GAME_NAME@=NAME" "@FRAME_WIDTH@=WIDTH" "@FRAME_HEIGHT@=HEIGHT"
    "@CONTROLS_TABLE@=controls")
  string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1" key "${pair}")
  string(REGEX REPLACE "^([^=]+)=(.*)$" "\\2" var "${pair}")
  string(FIND "${text}" "${key}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no ${key}")
  endif()
  string(REPLACE "${key}" "${${var}}" text "${text}")
endforeach()
file(WRITE "${OUT}.part" "${text}")
file(RENAME "${OUT}.part" "${OUT}")
