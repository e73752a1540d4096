# Shared by the install and package checks: a scratch folder and failing
# after cleaning it up.
cmake_minimum_required(VERSION 3.25)

macro(make_scratch_dir var)
  execute_process(COMMAND mktemp -d OUTPUT_VARIABLE ${var} OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE mktemp_rc)
  if(NOT mktemp_rc EQUAL 0 OR NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "mktemp -d failed")
  endif()
  set(SCRATCH_DIR "${${var}}")
endmacro()

function(fail)
  string(JOIN "" text ${ARGN})
  if(SCRATCH_DIR)
    file(REMOVE_RECURSE "${SCRATCH_DIR}")
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

# Fails unless the sorted lists `actual` and `expected` are equal, naming what
# is missing and what is extra.
function(expect_same_files actual expected what)
  set(missing ${expected})
  set(extra ${actual})
  if(actual)
    list(REMOVE_ITEM missing ${actual})
  endif()
  if(expected)
    list(REMOVE_ITEM extra ${expected})
  endif()
  if(missing OR extra)
    list(JOIN missing "\n  " missing_text)
    list(JOIN extra "\n  " extra_text)
    fail("${what}: files differ from the expected list\nmissing:\n  ${missing_text}\n"
         "unexpected:\n  ${extra_text}")
  endif()
endfunction()

# The expected files, one per line in `list_file`, each under `prefix`.
function(read_expected list_file prefix out)
  file(STRINGS "${list_file}" lines)
  set(result)
  foreach(line IN LISTS lines)
    list(APPEND result "${prefix}${line}")
  endforeach()
  list(SORT result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The value of `key` in the [Desktop Entry] group of `file`, untranslated.
function(desktop_value file key out)
  file(STRINGS "${file}" lines REGEX "^${key}=")
  if(NOT lines)
    fail("${file}: no ${key}= line")
  endif()
  list(LENGTH lines n)
  if(NOT n EQUAL 1)
    fail("${file}: ${n} ${key}= lines")
  endif()
  string(REGEX REPLACE "^${key}=" "" value "${lines}")
  string(REPLACE "\\;" ";" value "${value}")  # file(STRINGS) escapes them
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
