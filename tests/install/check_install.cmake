# Installs the build into a scratch DESTDIR under an unusual prefix and checks
# that exactly the expected files arrive there, that the menu entry, icons and
# metainfo name each other consistently, and that AppStream accepts the tree.
#   cmake -DBUILD_DIR=... -DPREFIX=/opt/tilvornade -DEXPECTED=expected_files.txt
#         -DAPP_ID=... -DGAMESDIR=games -DVERSION=1.0.0 -DLICENSE_FILE=... -P check_install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)

make_scratch_dir(destdir)
set(ENV{DESTDIR} "${destdir}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
unset(ENV{DESTDIR})
if(NOT rc EQUAL 0)
  fail("cmake --install failed (exit ${rc}):\n${out}${err}")
endif()

# Everything under DESTDIR, so that a file put outside the prefix shows too.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${destdir}" "${destdir}/*")
list(SORT installed)
string(REGEX REPLACE "^/" "" relative_prefix "${PREFIX}/")
read_expected("${EXPECTED}" "${relative_prefix}" expected)
expect_same_files("${installed}" "${expected}" "install into ${PREFIX}")

set(root "${destdir}${PREFIX}")
set(binary "${root}/${GAMESDIR}/tilvornade")
execute_process(COMMAND test -x "${binary}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("${GAMESDIR}/tilvornade is not executable")
endif()

# The menu entry starts the installed binary by its path, since this prefix
# is on no PATH, and uses the theme icon.
set(desktop "${root}/share/applications/${APP_ID}.desktop")
foreach(key Exec TryExec)
  desktop_value("${desktop}" ${key} value)
  if(NOT value STREQUAL "${PREFIX}/${GAMESDIR}/tilvornade")
    fail("${key}=${value}: expected the installed path, ${PREFIX}/${GAMESDIR}/tilvornade")
  endif()
endforeach()
desktop_value("${desktop}" Icon icon)
if(NOT icon STREQUAL APP_ID)
  fail("Icon=${icon}: expected ${APP_ID}, the name of the installed icons")
endif()
desktop_value("${desktop}" Categories categories)
if(NOT categories STREQUAL "Game;LogicGame;")
  fail("Categories=${categories}")
endif()
desktop_value("${desktop}" Terminal terminal)
if(NOT terminal STREQUAL "false")
  fail("Terminal=${terminal}")
endif()

# The metainfo names the same id, menu entry, binary and version.
file(READ "${root}/share/metainfo/${APP_ID}.metainfo.xml" metainfo)
foreach(needle
    "<id>${APP_ID}</id>"
    "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
    "<binary>tilvornade</binary>"
    "<project_license>MIT</project_license>")
  string(FIND "${metainfo}" "${needle}" at)
  if(at EQUAL -1)
    fail("metainfo lacks ${needle}")
  endif()
endforeach()

# The newest release, listed first, is the version being built.
if(NOT metainfo MATCHES "<releases>[ \n]*<release version=\"([^\"]*)\"")
  fail("metainfo has no releases")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  fail("newest release in the metainfo is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${LICENSE_FILE}"
                        "${root}/share/doc/tilvornade/LICENSE" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("the installed LICENSE is not the project's")
endif()

# The manual page is a troff page of section 6 that has the controls.
file(READ "${root}/share/man/man6/tilvornade.6" manual)
if(NOT manual MATCHES "\\.TH \"?tilvornade\"? \"?6\"?" OR NOT manual MATCHES "CONTROLS"
   OR NOT manual MATCHES "F11")
  fail("share/man/man6/tilvornade.6 is not the manual page with the controls")
endif()

# AppStream's own view of the installed tree: metainfo, its menu entry and icons.
find_program(appstreamcli appstreamcli)
if(NOT appstreamcli)
  fail("appstreamcli not found: install appstream")
endif()
execute_process(COMMAND ${appstreamcli} validate-tree --no-net --pedantic --explain "${root}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "(^|\n)[EWIP]: ")
  fail("appstreamcli validate-tree (exit ${rc}):\n${out}${err}")
endif()

file(REMOVE_RECURSE "${destdir}")
message(STATUS "installed tree under ${PREFIX} as expected")
