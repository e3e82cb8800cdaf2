# listed_sources.cmake -- included at the end of the top-level CMakeLists.txt: adds the test
# `sources_are_listed`, which fails while a source file or header of the project belongs to no
# target, or a file of a src/ folder lies outside the library of that folder.
#
# The libraries and test programs list their sources by hand, so a new file that was not
# entered in a list would otherwise be left out of the build without a word. The glob here
# only looks for such files; it builds nothing.

function(pathsong_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    pathsong_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

pathsong_targets_in(${PROJECT_SOURCE_DIR} pathsong_all_targets)
set(pathsong_listed "")
foreach(target IN LISTS pathsong_all_targets)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  if(NOT sources)
    continue()
  endif()
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    list(APPEND pathsong_listed ${path})
  endforeach()
endforeach()

file(GLOB_RECURSE pathsong_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.c ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
     ${PROJECT_SOURCE_DIR}/support/*.c ${PROJECT_SOURCE_DIR}/support/*.cpp
     ${PROJECT_SOURCE_DIR}/support/*.h ${PROJECT_SOURCE_DIR}/tools/*.c
     ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h
     ${PROJECT_SOURCE_DIR}/tests/*.c ${PROJECT_SOURCE_DIR}/tests/*.cpp
     ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/bench/*.c
     ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h)
# What only another configuration builds; the layering test's faulty tree is never built.
set(pathsong_elsewhere "/tests/layering/faulty/")
if(EMSCRIPTEN)
  # The desktop backend and program, and the tests that the browser build does not run.
  list(APPEND pathsong_elsewhere "/src/hosts/sdl/" "/src/main\\.cpp$" "/tests/hosts/sdl/"
       "/tests/differential/" "/tests/png/" "/tests/fuzz/"
       "/tests/shell/settings_test\\.cpp$")
else()
  list(APPEND pathsong_elsewhere "/src/hosts/web/" "/src/web_main\\.cpp$" "/tests/web/"
       "/tests/hosts/web/")
endif()
if(NOT PATHSONG_FUZZ)
  list(APPEND pathsong_elsewhere "/tests/fuzz/")
endif()
if(NOT PATHSONG_BUILD_BENCH)
  list(APPEND pathsong_elsewhere "/bench/")
endif()
list(JOIN pathsong_elsewhere "|" pathsong_elsewhere)
list(FILTER pathsong_sources EXCLUDE REGEX "${pathsong_elsewhere}")

set(pathsong_unlisted "")
foreach(source IN LISTS pathsong_sources)
  if(NOT source IN_LIST pathsong_listed)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    list(APPEND pathsong_unlisted ${relative})
  endif()
endforeach()

# One folder of src/, one library: the library its row in docs/hacking.md names holds every
# file of the folder and no file of another.
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)
pathsong_read_layer_table(${PROJECT_SOURCE_DIR}/docs/hacking.md)
set(pathsong_misplaced "")
foreach(row IN LISTS pathsong_layer_rows)
  pathsong_backticked("${pathsong_layer_library_${row}}" library)
  if(NOT row MATCHES "^src/.*/$" OR NOT TARGET "${library}")
    continue()
  endif()
  get_target_property(sources ${library} SOURCES)
  get_target_property(dir ${library} SOURCE_DIR)
  set(held "")
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    get_filename_component(folder ${path} DIRECTORY)
    if(NOT "${folder}/" STREQUAL "${PROJECT_SOURCE_DIR}/${row}")
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      list(APPEND pathsong_misplaced "${relative} (in ${library}, the library of ${row})")
    endif()
    list(APPEND held ${path})
  endforeach()
  foreach(source IN LISTS pathsong_sources)
    get_filename_component(folder ${source} DIRECTORY)
    if("${folder}/" STREQUAL "${PROJECT_SOURCE_DIR}/${row}" AND NOT source IN_LIST held
       AND source IN_LIST pathsong_listed)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
      list(APPEND pathsong_misplaced "${relative} (not in ${library}, the library of ${row})")
    endif()
  endforeach()
endforeach()

if(pathsong_unlisted OR pathsong_misplaced)
  set(problems "")
  if(pathsong_unlisted)
    string(REPLACE ";" " " unlisted "${pathsong_unlisted}")
    string(APPEND problems "in no target's source list (add them to their library's or "
                           "program's list in CMake): ${unlisted}. ")
  endif()
  if(pathsong_misplaced)
    string(REPLACE ";" ", " misplaced "${pathsong_misplaced}")
    string(APPEND problems "not in the library of their folder (each folder of src/ is one "
                           "library, named in docs/hacking.md; list the file there): ${misplaced}.")
  endif()
  add_test(NAME sources_are_listed COMMAND ${CMAKE_COMMAND} -E echo "${problems}")
  set_tests_properties(sources_are_listed PROPERTIES LABELS layering WILL_FAIL ON)
  message(WARNING "Source files out of place: ${problems}")
else()
  list(LENGTH pathsong_sources count)
  add_test(NAME sources_are_listed
    COMMAND ${CMAKE_COMMAND} -E echo "${count} sources and headers, all built, each in its folder's library")
  set_tests_properties(sources_are_listed PROPERTIES LABELS layering)
endif()
