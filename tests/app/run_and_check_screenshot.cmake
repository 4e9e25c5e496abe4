# Runs the game to take a screenshot, then checks the picture.
#   -DGAME=<cat-village> -DCHECKER=<screenshot_check> -DSHOT=<file.png> -DARGS="a|b|c"
#   [-DWRAPPER="xvfb-run|-a"] [-DSIZE=WxH]
# A screenshot left from an earlier run must not pass for this one, so it is removed first.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" wrapper "${WRAPPER}")
file(REMOVE "${SHOT}")
execute_process(COMMAND ${wrapper} "${GAME}" ${args} --screenshot "${SHOT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS "${SHOT}")
  message(FATAL_ERROR "the game wrote no screenshot at ${SHOT}\n${err}")
endif()
execute_process(COMMAND "${CHECKER}" "${SHOT}" ${SIZE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
