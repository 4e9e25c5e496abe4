# Plays a scenario script through the game, headless, in a fresh empty data folder (a new
# player every run), from WORK, where the script's relative screenshot paths land. Passes when
# the game exits with EXPECT_CODE (default 0) and its error output holds every EXPECT_STDERR text.
#   -DGAME=<cat-village> -DSCRIPT=<file> -DDATA=<folder> -DWORK=<folder>
#   [-DARGS="flag|flag"] [-DEXPECT_CODE=N] [-DEXPECT_STDERR="text|text"] [-DSAVE=<export file>]
# With SAVE the folder starts with that save instead, imported as a player would (--import-save).
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}" "${WORK}")
set(ENV{CAT_VILLAGE_DATA_DIR} "${DATA}")
if(SAVE)
  execute_process(COMMAND "${GAME}" --import-save "${SAVE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the save ${SAVE} was not imported (exit code ${rc})\n${out}\n${err}")
  endif()
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${GAME}" --headless --script "${SCRIPT}" ${args}
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT DEFINED EXPECT_CODE)
  set(EXPECT_CODE 0)
endif()
if(NOT rc EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_CODE}\n${out}\n${err}")
endif()
string(REPLACE "|" ";" texts "${EXPECT_STDERR}")
foreach(text IN LISTS texts)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the error output lacks \"${text}\":\n${err}")
  endif()
endforeach()
