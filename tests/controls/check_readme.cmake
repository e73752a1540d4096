# README.md's Controls table must be the table made from game/controls.txt,
# to the letter, and stand there once.
file(READ ${README} readme)
file(READ ${TABLE} table)
set(header "\n| Key | What it does |\n")
string(FIND "\n${readme}" "${header}" first)
string(FIND "\n${readme}" "${header}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "README.md wants one table headed \"| Key | What it does |\"")
endif()
# The whole table, from its header to its last row.
string(FIND "\n${readme}" "\n${table}" at)
string(LENGTH "\n${table}" length)
math(EXPR after "${at} + ${length}")
string(SUBSTRING "\n${readme}\n" ${after} 1 next)
if(NOT at EQUAL first OR next STREQUAL "|")
  message(FATAL_ERROR "README.md's controls table is not the one made from game/controls.txt. "
    "Put this in its place:\n${table}")
endif()
