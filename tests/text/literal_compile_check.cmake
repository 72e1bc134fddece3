# Compiles the literal fixtures with COMPILER: good.cpp must compile; each bad
# fixture must fail, and fail because of the literal.
function(compile source result_var output_var)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${SOURCE_DIR}/src ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

compile(${FIXTURES}/good.cpp result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "good.cpp does not compile with ${COMPILER}:\n${output}")
endif()

foreach(pair IN ITEMS "outside_cp1251.cpp:not_encodable_in_windows_1251"
                      "malformed_utf8.cpp:malformed_utf8_in_literal")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 file)
  list(GET pair 1 reason)
  compile(${FIXTURES}/${file} result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${file} compiles with ${COMPILER}, but must not")
  endif()
  if(NOT output MATCHES "${reason}")
    message(FATAL_ERROR "${file} fails with ${COMPILER} for another reason:\n${output}")
  endif()
endforeach()
message(STATUS "literal checks pass with ${COMPILER}")
