# Compares what the module shows of itself with the copies checked in beside this script: the type
# library's listing and interface-definition text, and the forms saved by a scenario (both
# controls at their defaults and with every saved member changed, and the changed form reopened
# and saved again, which must give the same file).
set(golden ${CMAKE_CURRENT_LIST_DIR}/golden)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_same what actual expected_file)
  file(READ ${expected_file} expected)
  if(NOT actual STREQUAL expected)
    file(WRITE ${WORK_DIR}/actual-${what} "${actual}")
    message(FATAL_ERROR "${what} differs from ${expected_file}; written: ${WORK_DIR}/actual-${what}")
  endif()
endfunction()

function(run_taviform output_var)
  execute_process(COMMAND ${TAVIFORM} ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "taviform ${ARGN} ended with status ${status}")
  endif()
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_taviform(listing typelib ${MODULE})
expect_same(typelib.txt "${listing}" ${golden}/typelib.txt)
run_taviform(idl typelib --idl ${MODULE})
expect_same(typelib.idl "${idl}" ${golden}/typelib.idl)

file(READ ${golden}/saved-forms.jsonl script)
string(CONFIGURE "${script}" script @ONLY)
file(WRITE ${WORK_DIR}/saved-forms.jsonl "${script}")
run_taviform(lines host --clock manual --locale en-US --registry ${WORK_DIR}/registry --module ${MODULE}
             --script ${WORK_DIR}/saved-forms.jsonl)
expect_same(saved-forms.expected.jsonl "${lines}" ${golden}/saved-forms.expected.jsonl)
foreach(form defaults changed)
  file(READ ${WORK_DIR}/${form}.json saved)
  expect_same(${form}.json "${saved}" ${golden}/${form}.json)
endforeach()
file(READ ${WORK_DIR}/reopened.json reopened)
expect_same(reopened.json "${reopened}" ${golden}/changed.json)
