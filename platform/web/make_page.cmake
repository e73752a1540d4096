# Writes the site's one file: index.html.in with the game's script (the wasm
# inside it) in place of @GAME_CODE@.
#   cmake -DTEMPLATE=index.html.in -DSCRIPT=tilvornade.js -DOUT=index.html -P make_page.cmake
file(READ ${TEMPLATE} page)
string(REPLACE "@GAME_CODE@" "" rest "${page}")
if(rest MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "${TEMPLATE}: unknown placeholder ${CMAKE_MATCH_0}")
endif()
file(READ ${SCRIPT} code)
# The code sits in a <script> element, which only "</script" ends; inside
# the runtime's strings "<\/script" means the same.
string(REPLACE "</script" "<\\/script" code "${code}")
string(REPLACE "@GAME_CODE@" "${code}" page "${page}")
file(WRITE ${OUT}.part "${page}")
file(RENAME ${OUT}.part ${OUT})
