# The link check on a small tree of its own: every kind of link it follows
# passes when its target is there, and each broken one is named with its
# page and line.
#
#   cmake -DCHECKER=check_links.cmake -DWORK_DIR=DIR -P check_checker.cmake
file(REMOVE_RECURSE ${WORK_DIR})

# The links that must pass, on README.md and on a page in docs/.
set(good_readme [=[# A tree, for the check
![a picture](docs/pic.png) and [a page](docs/page.md), [a folder](docs/),
[a heading there](docs/page.md#the-first-heading-here) and [here](#a-tree-for-the-check),
[a title after it](docs/page.md "the page"), [angled](<docs/page.md>),
[another site](https://example.org/nowhere.md), [mail](mailto:someone@example.org).
Code is text: `[not a link](nowhere.md)`.
```
[not a link either](nowhere.md)
```
[ref]: docs/pic.png
<img src="docs/pic.png" alt="a picture">
]=])
set(good_page [=[# The first heading, here!
## Again
## Again
[back](../README.md), [the second one](#again-1), [round about](../docs/page.md#again).
]=])

# check TREE: sets status and error, the checker's exit code and its message
# with the white space folded, on the tree in WORK_DIR/TREE.
macro(check tree)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK_DIR}/${tree} -P ${CHECKER}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
endmacro()
# tree NAME README PAGE: a tree with those two pages and the picture.
function(tree name readme page)
  file(WRITE ${WORK_DIR}/${name}/README.md "${readme}")
  file(WRITE ${WORK_DIR}/${name}/docs/page.md "${page}")
  file(WRITE ${WORK_DIR}/${name}/docs/pic.png "not really a picture")
endfunction()

tree(good "${good_readme}" "${good_page}")
check(good)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the link check refused good links: ${error}")
endif()

# The same pages with one broken link of each kind after the good ones:
# README.md's from line 12 on, the page's from line 5.
tree(broken "${good_readme}[gone](docs/gone.md) ![gone](docs/gone.png)
[no heading](docs/page.md#no-such-heading) [none here](#nothing)
[out of the tree](../README.md) [absolute](/etc/hostname) [a scheme](file:docs/page.md)
[ref]: docs/gone-too.md
<img src=\"docs/gone.png\"> [empty]()
" "${good_page}[beside](other.md) [the picture's heading](pic.png#top)
")
check(broken)
set(failures "")
if(status EQUAL 0)
  string(APPEND failures "\n  it passed")
endif()
foreach(want
    "README.md:12: docs/gone.md: no such file (docs/gone.md)"
    "README.md:12: docs/gone.png: no such file"
    "README.md:13: docs/page.md#no-such-heading: docs/page.md has no heading \"#no-such-heading\""
    "README.md:13: #nothing: README.md has no heading \"#nothing\""
    "README.md:14: ../README.md: leads out of the tree"
    "README.md:14: /etc/hostname: an absolute path"
    "README.md:14: file:docs/page.md: not a relative path"
    "README.md:15: docs/gone-too.md: no such file"
    "README.md:16: docs/gone.png: no such file"
    "README.md:16: : an empty link"
    "docs/page.md:5: other.md: no such file (docs/other.md)"
    "docs/page.md:5: pic.png#top: a heading in docs/pic.png, which is no Markdown page")
  string(FIND "${error}" "${want}" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  it did not say \"${want}\"")
  endif()
endforeach()
# Nothing of the good lines is named.
foreach(fine "README.md:2:" "README.md:3:" "README.md:4:" "README.md:5:" "README.md:6:"
    "README.md:8:" "README.md:10:" "README.md:11:" "docs/page.md:4:")
  string(FIND "${error}" "${fine}" at)
  if(NOT at EQUAL -1)
    string(APPEND failures "\n  it named a good line, ${fine}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the link check on broken links:${failures}\nits message: ${error}")
endif()
