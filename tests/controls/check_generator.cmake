# The generator on small sources of its own: each form's markup for a good
# row, and a clear refusal, naming the line, for each malformed one.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# generate NAME CONTENT: sets status and error, the generator's exit code and
# its standard error for a source of CONTENT.
macro(generate name content)
  file(WRITE ${WORK_DIR}/${name}.txt "${content}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK_DIR}/${name}.txt -DOUTPUT_DIR=${WORK_DIR}/${name}
      -P ${GENERATOR}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  # CMake wraps the lines of its messages.
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
endmacro()

set(failures "")
# expect_file NAME FORM WANT: the generated FORM file of NAME is WANT.
function(expect_file name form want)
  file(READ ${WORK_DIR}/${name}/controls.${form} got)
  if(NOT got STREQUAL want)
    set(failures "${failures}\n${form}: got\n${got}\nwant\n${want}" PARENT_SCOPE)
  endif()
endfunction()

generate(good "# a comment\n\n[Ctrl] or [A] | a *移動* & <b>; then _more_\n[B] | plain\n")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a good source was refused: ${error}")
endif()
expect_file(good md "| Key | What it does |\n|---|---|\n| Ctrl or A | a **移動** & <b>; then _more_ |\n| B | plain |\n")
expect_file(good html "<table id=\"controls\">\n  <tr><th><kbd>Ctrl</kbd> or <kbd>A</kbd></th><td>a <b>移動</b> &amp; &lt;b&gt;; then _more_</td></tr>\n  <tr><th><kbd>B</kbd></th><td>plain</td></tr>\n</table>\n")
expect_file(good scd "*Ctrl* or *A*\n\ta *移動* & <b>; then \\_more\\_\n\n*B*\n\tplain\n\n")
expect_file(good metainfo.xml "<ul>\n  <li>Ctrl or A — a 移動 &amp; &lt;b&gt;; then _more_</li>\n  <li>B — plain</li>\n</ul>\n")
expect_file(good txt "Ctrl or A      a 移動 & <b>; then _more_\nB              plain\n")
expect_file(good h "// The controls as plain text, made from game/controls.txt.\n#pragma once\n\ninline constexpr const char ControlsText[] = R\"controls(Ctrl or A      a 移動 & <b>; then _more_\nB              plain\n)controls\";\n")

# A long description is wrapped under its column.
generate(long "[K] | one two three four five six seven eight nine ten eleven twelve thirteen fourteen\n")
expect_file(long txt "K              one two three four five six seven eight nine ten eleven\n               twelve thirteen fourteen\n")

# refuse NAME CONTENT WORDS: the generator fails on CONTENT, saying WORDS.
function(refuse name content words)
  generate(${name} "${content}\n")
  string(FIND "${error}" "${words}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    set(failures "${failures}\n${name}: exit code ${status}, want a failure saying \"${words}\": ${error}"
      PARENT_SCOPE)
  endif()
endfunction()
refuse(no-bar "[Enter] start" "no-bar.txt:1: want KEYS | WHAT THEY DO")
refuse(no-description "[Enter] |  " "no-description.txt:1: want KEYS")
refuse(open-key "# first\n[Enter | start" "open-key.txt:2: a [KEY] or *LABEL* is not closed")
refuse(open-label "[Enter] | *移動 start" "open-label.txt:1: a [KEY] or *LABEL* is not closed")
refuse(empty-label "[Enter] | ** start" "empty-label.txt:1: a [KEY] or *LABEL* is not closed")
refuse(second-bar "[Enter] | a | b" "second-bar.txt:1: the description holds another |")
refuse(no-keys "# only a comment" "no-keys.txt: no keys")
refuse(ends-string "[A] | a )controls\" b" "the text would end the header's string early")

if(failures)
  message(FATAL_ERROR "the controls generator:${failures}")
endif()
