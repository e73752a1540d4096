# Writes the page's key table (keys.js) from its template, with the Windows
# virtual-key codes of platform/virtual_keys.h and the game's keys
# (game::GameKeys in game/game.h), so neither is written twice.
#   cmake -DVIRTUAL_KEYS=... -DGAME=... -DTEMPLATE=keys.js.in -DOUT=keys.js -P make_keys.cmake
foreach(input VIRTUAL_KEYS GAME TEMPLATE OUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "make_keys.cmake: ${input} is not set")
  endif()
endforeach()

# Each code is one line `inline constexpr TVirtualKey Name = 0x..;`. Only
# the declarations are taken, never their comments, whose brackets and
# semicolons a CMake list would read.
file(READ ${VIRTUAL_KEYS} header)
string(REGEX MATCHALL "inline constexpr TVirtualKey [A-Za-z0-9]+ = 0x[0-9A-Fa-f]+" lines
  "${header}")
set(codes "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^inline constexpr TVirtualKey ([A-Za-z0-9]+) = (0x[0-9A-Fa-f]+)$" "\\1;\\2"
    pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 hex)
  math(EXPR value "${hex}")
  set(vk_${name} ${value})
  list(APPEND codes "${name}: ${value}")
endforeach()
foreach(needed Unmapped Digit0 LetterA Numpad0 F1)
  if(NOT DEFINED vk_${needed})
    message(FATAL_ERROR "${VIRTUAL_KEYS}: no line `inline constexpr TVirtualKey ${needed} = 0x..;`")
  endif()
endforeach()
list(JOIN codes ", " codes)

# The game's keys: `Key... = platform::vk::Name;` or one of the run helpers.
file(READ ${GAME} game)
string(REGEX MATCHALL "inline constexpr std::uint16_t Key[A-Za-z0-9]+ = platform::vk::[^;]*" lines
  "${game}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^inline constexpr std::uint16_t (Key[A-Za-z0-9]+) = platform::vk::([A-Za-z0-9]+)(\\((.*)\\))?$")
    message(FATAL_ERROR "${GAME}: cannot read `${line}`")
  endif()
  set(key ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(argument "${CMAKE_MATCH_4}")
  if(name STREQUAL "Digit")
    math(EXPR value "${vk_Digit0} + ${argument}")
  elseif(name STREQUAL "NumpadDigit")
    math(EXPR value "${vk_Numpad0} + ${argument}")
  elseif(name STREQUAL "Function")
    math(EXPR value "${vk_F1} + ${argument} - 1")
  elseif(name STREQUAL "Letter" AND argument MATCHES "^'([A-Z])'$")
    string(FIND "ABCDEFGHIJKLMNOPQRSTUVWXYZ" "${CMAKE_MATCH_1}" offset)
    math(EXPR value "${vk_LetterA} + ${offset}")
  elseif(argument STREQUAL "" AND DEFINED vk_${name})
    set(value ${vk_${name}})
  else()
    message(FATAL_ERROR "${GAME}: cannot read `${line}`")
  endif()
  set(game_${key} ${value})
endforeach()
if(NOT game MATCHES "GameKeys\\[\\] = {([^}]*)}")
  message(FATAL_ERROR "${GAME}: no `GameKeys[] = {...}`")
endif()
string(REGEX REPLACE "[ \t\r\n]" "" names "${CMAKE_MATCH_1}")
string(REPLACE "," ";" names "${names}")
set(game_keys "")
foreach(key IN LISTS names)
  if(NOT DEFINED game_${key})
    message(FATAL_ERROR "${GAME}: GameKeys names ${key}, which is not a key constant")
  endif()
  list(APPEND game_keys ${game_${key}})
endforeach()
list(JOIN game_keys ", " game_keys)

# A name the template uses and the header lacks would be undefined in the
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
set(TV_GAME_KEYS "[${game_keys}]")
configure_file(${TEMPLATE} ${OUT} @ONLY)
