# test_programs.cmake -- how the test programs' own sources are compiled and linked.
# The game's libraries and the test support library (screen reading, scripted runs: hot in
# every game a test plays) keep their build's flags, so the tests test what ships. The test
# programs' own sources are mostly googletest's macros, which cost the compiler far more than
# they cost the run, so they are built for a quick build:
#   - optimised at -Og in the release build and -O1 in the browser build (half the time of
#     -O3; -Og is GCC's -O1 without the passes that make its -Warray-bounds misread a
#     std::string sum, and Emscripten knows no -Og), and at -O0 under the sanitizers, which
#     check at every level (a quarter of the time of -O1), but for the few sources the tests'
#     runs spend their time in (pathsong_hot_test_sources);
#   - googletest and the standard headers the tests use read from one precompiled header,
#     made once and shared by the test programs;
#   - in the browser build, linked at -O1: they run under Node, and the optimiser passes
#     that shrink the page for a phone's download only lengthen their link.
if(PATHSONG_SANITIZE)
  # Fortification (cmake/hardening.cmake, where the build type is not Debug) needs the
  # optimiser.
  set(PATHSONG_TEST_PROGRAM_OPTIONS -O0 $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>)
elseif(EMSCRIPTEN)
  set(PATHSONG_TEST_PROGRAM_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1>)
  set(PATHSONG_TEST_PROGRAM_LINK_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1>)
else()
  set(PATHSONG_TEST_PROGRAM_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og>)
endif()
set(PATHSONG_TEST_HEADERS
  <gtest/gtest.h> <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <memory>
  <optional> <span> <string> <string_view> <vector>)

# The shared header is made by a target of its own that defines nothing: the compiler takes a
# precompiled header only where every macro it was made with is defined alike, and a test
# program may add definitions of its own. Its one source is empty; it is compiled as a test
# program is, position-independent as an executable (-fPIE where the build asks for it).
set(test_header_source ${CMAKE_CURRENT_BINARY_DIR}/test_header.cpp)
file(CONFIGURE OUTPUT ${test_header_source} CONTENT "// The test programs' precompiled header.\n")
add_library(pathsong_test_header OBJECT ${test_header_source})
target_link_libraries(pathsong_test_header PRIVATE GTest::gtest pathsong_warnings)
target_compile_options(pathsong_test_header PRIVATE ${PATHSONG_TEST_PROGRAM_OPTIONS})
set_target_properties(pathsong_test_header PROPERTIES POSITION_INDEPENDENT_CODE OFF)
if(CMAKE_POSITION_INDEPENDENT_CODE)
  target_compile_options(pathsong_test_header PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
endif()
target_precompile_headers(pathsong_test_header PRIVATE ${PATHSONG_TEST_HEADERS})

# pathsong_test_program(TARGET [NO_SHARED_HEADER]): TARGET is a test program, built as above.
# One whose libraries bring macros the shared header was made without (SDL's _REENTRANT:
# -Winvalid-pch names the macro) goes without: a header of its own costs as much as it saves
# on a few files (4 s to make, 1 s saved on each file).
function(pathsong_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_SHARED_HEADER" "" "")
  target_compile_options(${target} PRIVATE ${PATHSONG_TEST_PROGRAM_OPTIONS})
  target_link_options(${target} PRIVATE ${PATHSONG_TEST_PROGRAM_LINK_OPTIONS})
  if(NOT arg_NO_SHARED_HEADER)
    target_precompile_headers(${target} REUSE_FROM pathsong_test_header)
  endif()
endfunction()

# pathsong_hot_test_sources(FILES...): sources of a test program that its runs spend their time
# in (a player reading the screen, a corpus made and compared, a spectrum). Under the
# sanitizers, where -O0 runs them several times slower, they keep the build's -O1 and read
# the headers themselves: a precompiled header is only used at the level it was made at. In
# the other builds -Og and -O1 run them about as fast as -O3.
function(pathsong_hot_test_sources)
  if(PATHSONG_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES
      COMPILE_OPTIONS ${PATHSONG_SANITIZE_OPTIMISATION} SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
