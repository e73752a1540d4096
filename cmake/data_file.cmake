# tv_read_data(FILE PREFIX): reads a data file of `NAME = VALUE` lines (a line
# starting with # and an empty line are skipped) and sets PREFIX_NAME to VALUE
# for each, and PREFIX_NAMES to the names in their order. A line of another
# form, or a name given twice, stops the configure naming the line. Used by
# the build (cmake/facts.cmake) and by scripts (cmake -P), so that each side
# reads the data files in this one plain way.
function(tv_read_data file prefix)
  # Only the lines that are not comments: a comment may hold brackets, which
  # a CMake list would read as one element running over several lines.
  file(STRINGS ${file} lines ENCODING UTF-8 REGEX "^[ \t]*[^# \t]")
  set(names "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9_]*) = ([^][;]+)$")
      message(FATAL_ERROR "${file}: want NAME = VALUE (no brackets or semicolons), got: ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(value "${CMAKE_MATCH_2}")
    if(name IN_LIST names)
      message(FATAL_ERROR "${file}:${number}: ${name} is given twice")
    endif()
    list(APPEND names ${name})
    set(${prefix}_${name} "${value}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_NAMES "${names}" PARENT_SCOPE)
endfunction()
