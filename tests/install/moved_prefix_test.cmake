# Installs the build into WORK_DIR/prefix and registers the installed module, then moves the
# prefix: the moved command still runs (its libraries are found relative to it), and creating the
# registered class says that the module is no longer where it was registered and how to register
# it again; once registered again where it is now, the class is created.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(prefix ${WORK_DIR}/prefix)
install_and_register(${prefix})
set(moved ${WORK_DIR}/moved)
file(RENAME ${prefix} ${moved})

set(script ${WORK_DIR}/create.jsonl)
file(WRITE ${script} [=[{"cmd":"form","name":"Form1"}
{"cmd":"create","progid":"Taviform.TaviText","name":"TaviText1","left":120,"top":120,"width":2400,"height":315}
]=])
function(create_the_class out)
  execute_process(COMMAND ${moved}/bin/taviform host INPUT_FILE ${script} OUTPUT_VARIABLE answers
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "taviform host in the moved prefix failed (${status}):\n${answers}${errors}")
  endif()
  set(${out} "${answers}" PARENT_SCOPE)
endfunction()

create_the_class(answers)
string(FIND "${answers}" "is no longer where it was registered, \\\"${prefix}/lib/libtaviform.so\\\"" no_longer)
string(FIND "${answers}" "register it again where it is now: taviform register FOLDER/libtaviform.so" again)
if(no_longer EQUAL -1 OR again EQUAL -1)
  message(FATAL_ERROR "creating the class of a moved module does not say so:\n${answers}")
endif()

run_step("taviform register (the moved module)" ${moved}/bin/taviform register ${moved}/lib/libtaviform.so)
create_the_class(answers)
if(answers MATCHES "error")
  message(FATAL_ERROR "the module registered again is not created:\n${answers}")
endif()
message(STATUS "the moved prefix: ${answers}")
