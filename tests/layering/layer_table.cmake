# layer_table.cmake -- reads the include rules from their one home, the tables in docs/hacking.md.
#
#   pathsong_read_layer_table(<docs/hacking.md>)
#
# The table of folders has the heading row "| folder or file | library | may include |"; each
# row names a folder (ending in /) or a single file of the tree, in backticks, its library or
# program, and what its files may include besides their own folder: folders and files of the
# tree (with a /) and libraries (a bare name). The table of libraries has the heading row
# "| library | known by its headers |": a name and the headers that make it, as patterns in
# which * stands for any name without a dot or a slash. The library `system` (the standard
# library and the POSIX headers) is for every file. The table of public headers has the
# heading row "| folder | public headers |": a folder of src/ and the names of the headers in
# it that a test of another folder may include.
#
# It sets, in the caller's scope:
#   pathsong_layer_rows                 the folders and files that have a row
#   pathsong_layer_library_<row>        the row's library column, as written
#   pathsong_layer_allows_<row>         what the row's files may include
#   pathsong_libraries                  the libraries of the second table
#   pathsong_library_regex_<library>    one regular expression for that library's headers
#   pathsong_public_folders             the folders of the table of public headers
#   pathsong_public_headers_<folder>    their public headers, as paths of the tree

function(pathsong_pattern_regex patterns out)
  set(alternatives "")
  foreach(pattern IN LISTS patterns)
    string(REGEX REPLACE "([.+?^$()])" "\\\\\\1" regex "${pattern}")
    string(REPLACE "*" "[^./]*" regex "${regex}")
    list(APPEND alternatives "${regex}")
  endforeach()
  list(JOIN alternatives "|" joined)
  set(${out} "^(${joined})$" PARENT_SCOPE)
endfunction()

# The words in backticks of one table cell.
function(pathsong_backticked cell out)
  string(REGEX MATCHALL "`[^`]+`" quoted "${cell}")
  list(TRANSFORM quoted REPLACE "`" "")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

macro(pathsong_read_layer_table doc)
  if(NOT EXISTS "${doc}")
    message(FATAL_ERROR "the table of include rules is missing: ${doc}")
  endif()
  set(pathsong_layer_rows "")
  set(pathsong_libraries "")
  set(pathsong_public_folders "")
  set(_table "")
  file(STRINGS "${doc}" _lines REGEX "^\\|")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^\\|(.*)\\|[ \t]*$" "\\1" _cells "${_line}")
    string(REPLACE "|" ";" _cells "${_cells}")
    list(TRANSFORM _cells STRIP)
    list(GET _cells 0 _first)
    if(_first STREQUAL "folder or file")
      set(_table folders)
    elseif(_first STREQUAL "library")
      set(_table libraries)
    elseif(_first STREQUAL "folder")
      set(_table public)
    elseif(_first MATCHES "^-+$")
      # The row under a heading.
    elseif(_first MATCHES "^`" AND _table STREQUAL "folders")
      pathsong_backticked("${_first}" _row)
      list(GET _cells 1 _library)
      list(GET _cells 2 _allows)
      pathsong_backticked("${_allows}" _allows)
      list(APPEND pathsong_layer_rows "${_row}")
      set("pathsong_layer_library_${_row}" "${_library}")
      set("pathsong_layer_allows_${_row}" "${_allows}")
    elseif(_first MATCHES "^`" AND _table STREQUAL "libraries")
      pathsong_backticked("${_first}" _name)
      list(GET _cells 1 _headers)
      pathsong_backticked("${_headers}" _headers)
      list(APPEND pathsong_libraries "${_name}")
      pathsong_pattern_regex("${_headers}" "pathsong_library_regex_${_name}")
    elseif(_first MATCHES "^`" AND _table STREQUAL "public")
      pathsong_backticked("${_first}" _folder)
      list(GET _cells 1 _headers)
      pathsong_backticked("${_headers}" _headers)
      list(TRANSFORM _headers PREPEND "${_folder}")
      list(APPEND pathsong_public_folders "${_folder}")
      set("pathsong_public_headers_${_folder}" "${_headers}")
    else()
      set(_table "")
    endif()
  endforeach()
  if(NOT pathsong_layer_rows OR NOT pathsong_libraries)
    message(FATAL_ERROR "${doc} holds no table of include rules (the headings are "
                        "\"| folder or file | library | may include |\" and "
                        "\"| library | known by its headers |\")")
  endif()
endmacro()
