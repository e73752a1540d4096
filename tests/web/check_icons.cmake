# The web app's icons in platform/web/icons are the ones the icon drawer
# makes (they are kept in the repository so the web build needs no native
# tool).
#   cmake -DMAKE_ICON=tv_make_icon -DICONS=platform/web/icons -DOUT=dir -P check_icons.cmake
file(MAKE_DIRECTORY ${OUT})
foreach(icon "192;icon-192.png" "512;icon-512.png" "--maskable 512;icon-maskable-512.png")
  list(GET icon 0 args)
  list(GET icon 1 name)
  separate_arguments(args)
  execute_process(COMMAND ${MAKE_ICON} ${args} ${OUT}/${name} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tv_make_icon ${args} failed: ${status}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${ICONS}/${name}
    RESULT_VARIABLE differs)
  if(differs)
    string(REPLACE ";" " " shown "${args}")
    message(FATAL_ERROR "${ICONS}/${name} is not the icon the icon drawer makes "
      "(${OUT}/${name}); renew it with: tv_make_icon ${shown} ${ICONS}/${name}")
  endif()
endforeach()
message(STATUS "the web app's icons are the ones the built-in icon makes")
