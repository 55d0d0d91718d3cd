# Writes OUTPUT from `TAVIFORM typelib --header MODULE`; fails the build when the command fails.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${TAVIFORM} typelib --header ${MODULE}
                OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "taviform typelib --header failed (${status}): ${errors}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
