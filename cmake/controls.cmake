# The controls in every form they are shown in, made at build time from the
# one source, game/controls.txt, by tools/make_controls.cmake. A target that
# uses one of the files depends on tv_controls. Sets TILVORNADE_CONTROLS_DIR
# and one variable a form, each the full path of its file:
#   TILVORNADE_CONTROLS_MARKDOWN  the README's table
#   TILVORNADE_CONTROLS_HTML      the web page's <table id="controls">
#   TILVORNADE_CONTROLS_SCDOC     the manual page's entries
#   TILVORNADE_CONTROLS_METAINFO  the AppStream description's list
#   TILVORNADE_CONTROLS_TEXT      plain text (the Windows README.txt)
#   TILVORNADE_CONTROLS_HEADER    that text as ControlsText (the game's help)
set(TILVORNADE_CONTROLS_SOURCE ${PROJECT_SOURCE_DIR}/game/controls.txt)
set(TILVORNADE_CONTROLS_DIR ${PROJECT_BINARY_DIR}/controls)
set(TILVORNADE_CONTROLS_MARKDOWN ${TILVORNADE_CONTROLS_DIR}/controls.md)
set(TILVORNADE_CONTROLS_HTML ${TILVORNADE_CONTROLS_DIR}/controls.html)
set(TILVORNADE_CONTROLS_SCDOC ${TILVORNADE_CONTROLS_DIR}/controls.scd)
set(TILVORNADE_CONTROLS_METAINFO ${TILVORNADE_CONTROLS_DIR}/controls.metainfo.xml)
set(TILVORNADE_CONTROLS_TEXT ${TILVORNADE_CONTROLS_DIR}/controls.txt)
set(TILVORNADE_CONTROLS_HEADER ${TILVORNADE_CONTROLS_DIR}/controls.h)
add_custom_command(
  OUTPUT ${TILVORNADE_CONTROLS_MARKDOWN} ${TILVORNADE_CONTROLS_HTML} ${TILVORNADE_CONTROLS_SCDOC}
    ${TILVORNADE_CONTROLS_METAINFO} ${TILVORNADE_CONTROLS_TEXT} ${TILVORNADE_CONTROLS_HEADER}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${TILVORNADE_CONTROLS_SOURCE}
    -DOUTPUT_DIR=${TILVORNADE_CONTROLS_DIR} -P ${PROJECT_SOURCE_DIR}/tools/make_controls.cmake
  DEPENDS ${TILVORNADE_CONTROLS_SOURCE} ${PROJECT_SOURCE_DIR}/tools/make_controls.cmake
  COMMENT "Writing the controls from game/controls.txt"
  VERBATIM)
add_custom_target(tv_controls ALL DEPENDS ${TILVORNADE_CONTROLS_MARKDOWN}
  ${TILVORNADE_CONTROLS_HTML} ${TILVORNADE_CONTROLS_SCDOC} ${TILVORNADE_CONTROLS_METAINFO}
  ${TILVORNADE_CONTROLS_TEXT} ${TILVORNADE_CONTROLS_HEADER})
