# Writes OUTPUT, a header that holds the page's files HTML, CSS and JS as the
# string_view constants backplot_html, backplot_css and backplot_js, each the
# file's exact bytes.
set(text "// Made by cmake/embed_text.cmake from the page's sources: do not edit.\n#pragma once\n\n#include <string_view>\n")
foreach(kind IN ITEMS html css js)
  string(TOUPPER "${kind}" variable)
  file(READ "${${variable}}" content)
  string(FIND "${content}" ")page_text\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${${variable}} holds the raw string's delimiter")
  endif()
  string(APPEND text "\ninline constexpr std::string_view backplot_${kind} = R\"page_text(${content})page_text\";\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
