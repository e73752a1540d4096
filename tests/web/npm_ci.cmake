# Installs the web tests' npm packages into DIR with `npm ci`, unless what is
# there was installed from this very package-lock.json.
#   cmake -DNPM=npm -DDIR=folder-with-package.json -P npm_ci.cmake
file(SHA256 ${DIR}/package-lock.json wanted)
set(stamp ${DIR}/node_modules/.tilvornade-lock-sha256)
if(EXISTS ${stamp})
  file(READ ${stamp} installed)
  if(installed STREQUAL wanted)
    message(STATUS "npm packages up to date")
    return()
  endif()
endif()
set(ENV{PUPPETEER_SKIP_DOWNLOAD} 1)
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci failed (${result})")
endif()
file(WRITE ${stamp} ${wanted})
