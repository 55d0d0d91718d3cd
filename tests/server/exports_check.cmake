# The dynamic symbols a module defines are exactly the entry points its hosts look up by name.
#   cmake -DNM=nm -DMODULE=<file> -DEXPECTED="a;b;c" -P exports_check.cmake
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(defined)
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ]+ [bdrt] ")
    continue()  # a local entry of the table, which nothing outside binds
  endif()
  string(REGEX REPLACE " .*" "" name "${line}")
  list(APPEND defined ${name})
endforeach()
list(SORT defined)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "${MODULE} exports\n  ${defined}\nbut its hosts rely on exactly\n  ${expected}")
endif()
