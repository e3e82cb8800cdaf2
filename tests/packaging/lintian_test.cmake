# lintian_test.cmake -- builds the Debian package into OUT and fails on any lintian tag,
# pedantic and informational ones included, that the package does not override.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack --config "${BUILD}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages "${OUT}/*.deb")
if(failed OR NOT packages)
  message(FATAL_ERROR "cpack failed: ${out}${err}")
endif()
# lintian keeps caches of its own in the temporary folder and leaves some behind: here they
# go into OUT, which goes at the end.
file(MAKE_DIRECTORY "${OUT}/tmp")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${OUT}/tmp"
                        "${LINTIAN}" -I --pedantic --fail-on error,warning,info,pedantic ${packages}
                RESULT_VARIABLE tagged OUTPUT_VARIABLE tags ERROR_VARIABLE complaints)
# lintian warns about running as root; that line is about the machine, not the package.
string(REGEX REPLACE "running with root privileges is not recommended!\n?" "" complaints
       "${complaints}")
if(tagged OR NOT "${tags}${complaints}" STREQUAL "")
  message(FATAL_ERROR "lintian:\n${tags}${complaints}")
endif()
file(REMOVE_RECURSE "${OUT}")
