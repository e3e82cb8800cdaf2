# finds_faults.cmake -- the layering check, run on a tree of planted faults, names every one.
#
#   cmake -DPROJECT=<the project> -DFAULTY=<the planted tree> -P finds_faults.cmake
#
# Each file of the planted tree breaks one rule (its first line says which); the check must
# fail and name each file exactly once, and find nothing wrong with the table itself. A file
# with a line "expect: <words>" must be named for that fault: the check's line holds the words.

file(GLOB_RECURSE planted RELATIVE ${FAULTY} ${FAULTY}/*)
list(SORT planted)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${FAULTY} -DPROJECT=${PROJECT}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")

set(missed "")
foreach(file IN LISTS planted)
  string(REGEX MATCHALL "(^|\n)${file}: [^\n]*" named "${out}")
  list(LENGTH named times)
  if(NOT times EQUAL 1)
    list(APPEND missed "${file} (named ${times} times)")
    continue()
  endif()
  file(STRINGS ${FAULTY}/${file} expected REGEX "expect: ")
  foreach(line IN LISTS expected)
    string(REGEX REPLACE ".*expect: " "" words "${line}")
    string(FIND "${named}" "${words}" at)
    if(at EQUAL -1)
      list(APPEND missed "${file} (named, but not for \"${words}\")")
    endif()
  endforeach()
endforeach()
list(LENGTH planted count)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree of ${count} planted faults:\n${out}")
endif()
if(out MATCHES "(^|\n)docs/hacking.md: ")
  message(FATAL_ERROR "the table of include rules itself is at fault:\n${out}")
endif()
if(missed)
  list(JOIN missed "\n  " missed)
  message(FATAL_ERROR "planted faults not named exactly once, or not for their fault:\n  ${missed}\nThe check said:\n${out}")
endif()
if(NOT out MATCHES "${count} fault\\(s\\) against the include rules")
  message(FATAL_ERROR "the check counted other than the ${count} planted faults:\n${out}")
endif()
message(STATUS "all ${count} planted faults named:\n${out}")
