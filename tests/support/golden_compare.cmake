# Runs a script through the golden-file runner and compares its output with the
# expected file; on a difference, shows a unified diff and fails.
# Usage: cmake -DRUNNER=.. -DSCRIPT=X.zav -DEXPECTED=X.expected -DACTUAL=out -P golden_compare.cmake
execute_process(COMMAND ${RUNNER} ${SCRIPT} OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc MATCHES "^-?[0-9]+$")
  message(FATAL_ERROR "${SCRIPT}: the runner did not finish: ${rc}")
endif()
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "${SCRIPT}: no expected output ${EXPECTED}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${ACTUAL} "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "${SCRIPT}: output differs from ${EXPECTED} (actual output in ${ACTUAL})")
endif()
