# umask_test.cmake -- builds the Debian package into OUT twice, under umask 022 and 077 at one
# fixed SOURCE_DATE_EPOCH, and fails unless the two are the same bytes.
file(REMOVE_RECURSE "${OUT}")
set(made "")
foreach(umask 022 077)
  execute_process(COMMAND sh -c "umask ${umask} && exec \"$0\" --config \"$1\" -B \"$2\""
                          "${CPACK}" "${BUILD}/CPackConfig.cmake" "${OUT}/${umask}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB package "${OUT}/${umask}/*.deb")
  if(failed OR NOT package)
    message(FATAL_ERROR "cpack under umask ${umask} failed: ${out}${err}")
  endif()
  list(APPEND made "${package}")
endforeach()
list(GET made 0 open)
list(GET made 1 tight)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${open}" "${tight}" RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND ar tv "${open}" OUTPUT_VARIABLE open_members)
  execute_process(COMMAND ar tv "${tight}" OUTPUT_VARIABLE tight_members)
  message(FATAL_ERROR "the package differs under umask 077 (kept in ${OUT}):\n"
                      "022:\n${open_members}077:\n${tight_members}")
endif()
file(REMOVE_RECURSE "${OUT}")
