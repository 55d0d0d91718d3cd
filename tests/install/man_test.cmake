# Installs the build into WORK_DIR/prefix and checks the manual pages there: one for taviform and
# one for each command its help lists, each rendered by groff without a warning from its own file,
# as `man -l PAGE` does, so that a page is a page of its own and not a reference to another.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(prefix ${WORK_DIR}/prefix)
install_and_register(${prefix})
set(pages ${prefix}/${MANDIR})

execute_process(COMMAND ${prefix}/bin/taviform --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
string(REGEX MATCH "Subcommands:.*" listed "${help}")
string(REGEX MATCHALL "\n  ([a-z]+)" commands "${listed}")
list(LENGTH commands count)
if(NOT status EQUAL 0 OR count EQUAL 0)
  message(FATAL_ERROR "taviform --help lists no commands:\n${help}")
endif()
set(expected taviform)
foreach(line ${commands})
  string(STRIP "${line}" command)
  list(APPEND expected taviform-${command})
endforeach()

foreach(page ${expected})
  if(NOT EXISTS ${pages}/man1/${page}.1)
    message(FATAL_ERROR "no manual page ${page}.1 is installed")
  endif()
  execute_process(COMMAND groff -man -Tutf8 -ww -z ${pages}/man1/${page}.1 WORKING_DIRECTORY ${WORK_DIR}
                  RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page}.1 does not render cleanly (${status}):\n${warnings}")
  endif()
endforeach()
message(STATUS "manual pages: ${expected}")
