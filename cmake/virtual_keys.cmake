# The key vocabulary, read from platform/virtual_keys.txt
# (cmake/data_file.cmake), written into the build folder as
# platform/virtual_keys.h for the code. Needs cmake/facts.cmake first, for
# TILVORNADE_GENERATED_INCLUDE_DIR.
set(keys_file ${PROJECT_SOURCE_DIR}/platform/virtual_keys.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${keys_file})
tv_read_data(${keys_file} TV_VK)
set(TV_VIRTUAL_KEY_LINES "")
foreach(name IN LISTS TV_VK_NAMES)
  if(NOT TV_VK_${name} MATCHES "^0x[0-9A-Fa-f][0-9A-Fa-f]?[0-9A-Fa-f]?[0-9A-Fa-f]?$")
    message(FATAL_ERROR "platform/virtual_keys.txt: ${name} is no 16-bit hex code: ${TV_VK_${name}}")
  endif()
  string(APPEND TV_VIRTUAL_KEY_LINES "inline constexpr TVirtualKey ${name} = ${TV_VK_${name}};\n")
endforeach()
foreach(needed Unmapped Digit0 LetterA Numpad0 F1)
  if(NOT DEFINED TV_VK_${needed})
    message(FATAL_ERROR "platform/virtual_keys.txt: no line `${needed} = 0x..`")
  endif()
endforeach()
string(STRIP "${TV_VIRTUAL_KEY_LINES}" TV_VIRTUAL_KEY_LINES)
configure_file(${PROJECT_SOURCE_DIR}/platform/virtual_keys.h.in
  ${TILVORNADE_GENERATED_INCLUDE_DIR}/platform/virtual_keys.h @ONLY)
unset(keys_file)
