# The steps the installed-tree tests share: a command that must succeed, and an install of the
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

# Only the installed tree is used afterwards: nothing of the build is on a search path.
function(install_and_register prefix)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  set(ENV{TAVIFORM_REGISTRY} ${WORK_DIR}/registry.reg)
  unset(ENV{LD_LIBRARY_PATH})
  run_step("taviform register" ${prefix}/bin/taviform register ${prefix}/lib/libtaviform.so)
endfunction()
