# The menu entry's Exec and TryExec for the folders a game gets installed to:
# bare only where every session's PATH has the folder, the path elsewhere,
# quoted and escaped as the desktop entry format asks where it has to be.
#   cmake -DENTRY_SCRIPT=packaging/desktop_entry.cmake -P check_desktop_exec.cmake
include(${ENTRY_SCRIPT})

# folder | Exec | TryExec, with "|" between them.
set(cases
  "/usr/bin|tilvornade|tilvornade"
  "/usr/local/bin/|tilvornade|tilvornade"
  "/usr/./bin|tilvornade|tilvornade"
  "/usr/games|/usr/games/tilvornade|/usr/games/tilvornade"
  "/usr/local/games|/usr/local/games/tilvornade|/usr/local/games/tilvornade"
  "/home/ann/.local/bin|/home/ann/.local/bin/tilvornade|/home/ann/.local/bin/tilvornade"
  "/opt/tilvornade/games|/opt/tilvornade/games/tilvornade|/opt/tilvornade/games/tilvornade"
  "/home/ann/My Games/bin|\"/home/ann/My Games/bin/tilvornade\"|/home/ann/My Games/bin/tilvornade"
  "/srv/100%/bin|\"/srv/100%%/bin/tilvornade\"|/srv/100%/bin/tilvornade"
  "/srv/a\$b/bin|\"/srv/a\\\\$b/bin/tilvornade\"|/srv/a$b/bin/tilvornade"
  "/srv/q\"uote/bin|\"/srv/q\\\\\"uote/bin/tilvornade\"|/srv/q\"uote/bin/tilvornade"
  "/srv/back\\slash|\"/srv/back\\\\\\\\slash/tilvornade\"|/srv/back\\\\slash/tilvornade")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 dir)
  list(GET parts 1 want_exec)
  list(GET parts 2 want_tryexec)
  tv_desktop_exec("${dir}" tilvornade exec tryexec)
  if(NOT exec STREQUAL want_exec OR NOT tryexec STREQUAL want_tryexec)
    string(APPEND failures "\n  ${dir}: Exec=${exec} TryExec=${tryexec}, "
           "expected Exec=${want_exec} TryExec=${want_tryexec}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "wrong menu entry values:${failures}")
endif()

# A relative folder or one with a line break has no menu entry form.
foreach(bad "games" "/srv/line\nbreak")
  execute_process(COMMAND ${CMAKE_COMMAND} "-DBINDIR=${bad}" -P ${ENTRY_SCRIPT}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "'${bad}' was accepted as the program's folder")
  endif()
endforeach()
message(STATUS "${CMAKE_CURRENT_LIST_FILE}: ok")
