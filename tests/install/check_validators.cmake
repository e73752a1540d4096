# Runs the freedesktop validators on the built menu entry and metainfo and
# fails on any remark at all, not only on errors: both files are clean today,
# so anything new should be looked at.
#   cmake -DDESKTOP_FILE=... -DMETAINFO_FILE=... -DTOOL=desktop|appstream -P check_validators.cmake
cmake_minimum_required(VERSION 3.25)

if(TOOL STREQUAL "desktop")
  find_program(validator desktop-file-validate)
  set(package desktop-file-utils)
  set(command ${validator} ${DESKTOP_FILE})
elseif(TOOL STREQUAL "appstream")
  find_program(validator appstreamcli)
  set(package appstream)
  set(command ${validator} validate --no-net --pedantic --explain ${METAINFO_FILE})
else()
  message(FATAL_ERROR "TOOL must be desktop or appstream, not '${TOOL}'")
endif()
if(NOT validator)
  message(FATAL_ERROR "validator not found: install ${package}")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} validation failed (exit ${rc})")
endif()
if(TOOL STREQUAL "desktop")
  # desktop-file-validate prints nothing for a clean file.
  string(STRIP "${out}${err}" remarks)
  if(NOT remarks STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate has remarks")
  endif()
else()
  # Issue lines start with their severity: E, W, I or P (pedantic).
  if("${out}${err}" MATCHES "(^|\n)[EWIP]: ")
    message(FATAL_ERROR "appstreamcli has remarks")
  endif()
  if(NOT "${out}${err}" MATCHES "Validation was successful")
    message(FATAL_ERROR "appstreamcli did not report success")
  endif()
endif()
