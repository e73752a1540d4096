# Writes the page's key table (keys.js) from its template, with the Windows
# virtual-key codes of platform/virtual_keys.txt, read as the build reads it
# (cmake/data_file.cmake), so no code is written twice. The keys the game
# takes reach the page at run time, from the game itself (TWindowDesc).
#   cmake -DVIRTUAL_KEYS=virtual_keys.txt -DTEMPLATE=keys.js.in -DOUT=keys.js -P make_keys.cmake
cmake_minimum_required(VERSION 3.25)
foreach(input VIRTUAL_KEYS TEMPLATE OUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "make_keys.cmake: ${input} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/data_file.cmake)

tv_read_data(${VIRTUAL_KEYS} vk)
set(codes "")
foreach(name IN LISTS vk_NAMES)
  math(EXPR value "${vk_${name}}")
  set(vk_${name} ${value})
  list(APPEND codes "${name}: ${value}")
endforeach()
list(JOIN codes ", " codes)

# A name the template uses and the data lacks would be undefined in the
# page, and the key silently unmapped.
file(READ ${TEMPLATE} template)
string(REGEX MATCHALL "VK\\.[A-Za-z0-9]+" used "${template}")
foreach(use IN LISTS used)
  string(SUBSTRING "${use}" 3 -1 name)
  if(NOT DEFINED vk_${name})
    message(FATAL_ERROR "${TEMPLATE} uses VK.${name}, which ${VIRTUAL_KEYS} does not define")
  endif()
endforeach()

set(TV_VIRTUAL_KEYS "{${codes}}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
