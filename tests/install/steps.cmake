# The steps the installed-tree tests share: a command that must succeed, an example that must print
# what it is expected to, and an install of the
# build into a prefix with the installed module registered in a registry of the test's own.
function(run_step what)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${WORK_DIR})
  endif()
  execute_process(COMMAND ${ARG_UNPARSED_ARGUMENTS} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
  message(STATUS "${what}: ${output}")
endfunction()

# An example that must succeed and print exactly the text of the file `expected`.
function(run_example what expected)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  file(READ ${expected} wanted)
  if(NOT status EQUAL 0 OR NOT output STREQUAL wanted)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}${errors}\nwhere ${expected} says:\n${wanted}")
  endif()
  message(STATUS "${what}: ${output}")
endfunction()

# Only the installed tree is used afterwards: nothing of the build is on a search path.
function(install_and_register prefix)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  set(ENV{TAVIFORM_REGISTRY} ${WORK_DIR}/registry.reg)
  unset(ENV{LD_LIBRARY_PATH})
  run_step("taviform register" ${prefix}/bin/taviform register ${prefix}/lib/libtaviform.so)
endfunction()
