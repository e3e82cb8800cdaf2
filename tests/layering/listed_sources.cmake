# listed_sources.cmake -- included at the end of the top-level CMakeLists.txt: adds the test
# `sources_are_listed`, which fails while a source file of the project belongs to no target.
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

file(GLOB_RECURSE pathsong_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
     ${PROJECT_SOURCE_DIR}/support/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp
     ${PROJECT_SOURCE_DIR}/tests/*.cpp)
if(PATHSONG_BUILD_BENCH)
  file(GLOB_RECURSE bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  list(APPEND pathsong_sources ${bench_sources})
endif()
# Built only in their own configurations: the browser backend, its program and its tests,
# the fuzz targets; and the layering test's faulty tree is never built.
list(FILTER pathsong_sources EXCLUDE REGEX
     "/src/platform/web/|/src/web_main\\.cpp$|/tests/web/|/tests/layering/faulty/")
if(NOT PATHSONG_FUZZ)
  list(FILTER pathsong_sources EXCLUDE REGEX "/tests/fuzz/")
endif()

set(pathsong_unlisted "")
foreach(source IN LISTS pathsong_sources)
  if(NOT source IN_LIST pathsong_listed)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    list(APPEND pathsong_unlisted ${relative})
  endif()
endforeach()

if(pathsong_unlisted)
  string(REPLACE ";" " " unlisted "${pathsong_unlisted}")
  add_test(NAME sources_are_listed
    COMMAND ${CMAKE_COMMAND} -E echo "in no target's source list: ${unlisted}")
  set_tests_properties(sources_are_listed PROPERTIES LABELS layering WILL_FAIL ON)
  message(WARNING "Source files in no target's list (add them to their CMakeLists.txt): "
                  "${unlisted}")
else()
  list(LENGTH pathsong_sources count)
  add_test(NAME sources_are_listed COMMAND ${CMAKE_COMMAND} -E echo "${count} sources, all built")
  set_tests_properties(sources_are_listed PROPERTIES LABELS layering)
endif()
