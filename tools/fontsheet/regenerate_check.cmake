# Renders the font sheet into the build folder and compares it byte for byte
# with the committed one: the committed sheet must be what the tool makes.
#   cmake -DTOOL=... -DOUTPUT=... -DEXPECTED=... -P regenerate_check.cmake
execute_process(COMMAND ${TOOL} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vorlix-fontsheet failed with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}; regenerate the committed sheet "
                      "with tools/assets/make-font-sheet if the change is intended")
endif()
