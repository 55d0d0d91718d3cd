# Runs the scene writer and fails when a written scene differs from the recorded one.
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scene writer failed: ${status}")
endif()
file(GLOB written RELATIVE ${OUT} ${OUT}/*.json)
foreach(scene ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${scene} ${RECORDED}/${scene}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "fixture ${scene} is out of date: copy ${OUT}/${scene} to ${RECORDED}/")
  endif()
endforeach()
