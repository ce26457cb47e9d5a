# Runs one example for CTest: it must exit with 0 and its output must match PATTERN.
# Usage: cmake -DPROGRAM=path "-DPATTERN=regex" -P run_example.cmake
execute_process(COMMAND "${PROGRAM}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} exited with ${status}\n${output}${errors}")
endif()
if(NOT output MATCHES "${PATTERN}")
  message(FATAL_ERROR "the output of ${PROGRAM} does not match\n  ${PATTERN}\n"
    "it was:\n${output}${errors}")
endif()
