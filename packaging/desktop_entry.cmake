# Writes the menu entry for the prefix it is installed under, at install time,
# since `cmake --install --prefix` may choose another prefix than configure did.
# Exec and TryExec name the program bare only where its folder is on every
# session's PATH; elsewhere (~/.local/bin in a session that began before the
# folder existed, /usr/games on distributions that leave it off the PATH) they
# carry the installed path.
#
#   tv_desktop_exec(BINDIR NAME EXEC_OUT TRYEXEC_OUT)
#   tv_write_desktop_entry(TEMPLATE OUTPUT BINDIR APP_ID NAME SUMMARY)
#
# Also run as a script, which prints the two values for a folder:
#   cmake -DBINDIR=... -P desktop_entry.cmake
cmake_minimum_required(VERSION 3.25)

function(tv_desktop_exec bindir name exec_out tryexec_out)
  cmake_path(SET dir NORMALIZE "${bindir}")
  string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
  if(NOT IS_ABSOLUTE "${dir}")
    message(FATAL_ERROR "the program's folder must be an absolute path: '${bindir}'")
  endif()
  if(dir MATCHES "[\n\r]")
    message(FATAL_ERROR "a menu entry cannot name a folder with a line break: '${bindir}'")
  endif()
  if(dir STREQUAL "/usr/bin" OR dir STREQUAL "/bin" OR dir STREQUAL "/usr/local/bin")
    set(${exec_out} "${name}" PARENT_SCOPE)
    set(${tryexec_out} "${name}" PARENT_SCOPE)
    return()
  endif()
  set(path "${dir}/${name}")
  # Exec: quoted where a character is reserved, with ", `, $ and \ escaped
  # inside the quotes, and % doubled; then both keys escape \ as a string.
  set(exec "${path}")
  if(exec MATCHES "[^-A-Za-z0-9/._+,@=:]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\\" "\\\\" tryexec "${path}")
  set(${exec_out} "${exec}" PARENT_SCOPE)
  set(${tryexec_out} "${tryexec}" PARENT_SCOPE)
endfunction()

function(tv_write_desktop_entry template output bindir app_id name summary)
  tv_desktop_exec("${bindir}" tilvornade TILVORNADE_EXEC TILVORNADE_TRYEXEC)
  set(TILVORNADE_APP_ID "${app_id}")
  set(TILVORNADE_GAME_NAME "${name}")
  set(PROJECT_DESCRIPTION "${summary}")
  configure_file("${template}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED BINDIR)
  tv_desktop_exec("${BINDIR}" tilvornade exec tryexec)
  message("Exec=${exec}")
  message("TryExec=${tryexec}")
endif()
