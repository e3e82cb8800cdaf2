# The programs the tests drive besides the build's own: Xvfb, xdotool, lintian, Chromium...
# Each is looked for once, by the test that needs it. Where one is missing, its tests are
# left out with a warning; with PATHSONG_REQUIRE_TEST_TOOLS (on by default where CI=true) the
# configure step fails instead and names the package to install, so no check is skipped in
# silence.
if("$ENV{CI}" STREQUAL "true")
  set(require_default ON)
else()
  set(require_default OFF)
endif()
option(PATHSONG_REQUIRE_TEST_TOOLS "A missing test tool is a configure error" ${require_default})

function(pathsong_missing_tool what package)
  if(PATHSONG_REQUIRE_TEST_TOOLS)
    message(FATAL_ERROR "${what} is missing: install the Debian package ${package} "
                        "(bash setup.sh test does), or configure without CI=true to leave "
                        "its tests out")
  endif()
  message(WARNING "${what} is missing (Debian package ${package}): its tests are left out")
endfunction()

# pathsong_test_tool(VAR program package [find_program options...]): VAR holds the program's
# path, or is false when it is missing and the tests that need it are left out. Without
# options it is looked for on PATH only, where the tests run it from.
function(pathsong_test_tool var program package)
  if(ARGN)
    find_program(${var} ${program} ${ARGN})
  else()
    find_program(${var} ${program} NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH
                 NO_CMAKE_INSTALL_PREFIX)
  endif()
  if(NOT ${var})
    pathsong_missing_tool("${program}" ${package})
  endif()
endfunction()

# pathsong_test_python_module(VAR python module package): VAR is true when `python` imports
# `module`.
function(pathsong_test_python_module var python module package)
  if(DEFINED CACHE{${var}} AND ${var})
    return()
  endif()
  set(found OFF)
  if(python)
    execute_process(COMMAND ${python} -c "import ${module}" RESULT_VARIABLE status
                    OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(found ON)
    endif()
  endif()
  set(${var} ${found} CACHE BOOL "${python} imports ${module}" FORCE)
  if(NOT found)
    pathsong_missing_tool("the Python module ${module}" ${package})
  endif()
endfunction()
