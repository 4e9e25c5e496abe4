# Copies the shipped data folder, breaks one thing in the copy and checks that --validate-data
# exits non-zero with a line naming the file and the field.
#   -DGAME=<cat-village> -DDATA=<shipped data folder> -DWORK=<scratch folder> -DCASE=<name>
# Cases: logic_type, quest_type, missing_icon, missing_text.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}")

# edit_json(<file> SET|REMOVE <member or index>... [<value>])
function(edit_json file operation)
  file(READ "${WORK}/${file}" json)
  string(JSON json ${operation} "${json}" ${ARGN})
  file(WRITE "${WORK}/${file}" "${json}")
endfunction()

if(CASE STREQUAL "logic_type")
  edit_json(balance.json SET Buildings sawmill_1_1 LogicId 5)
  set(expect "${WORK}/balance.json: Buildings.sawmill_1_1.LogicId: expected a text, got the number 5")
elseif(CASE STREQUAL "quest_type")
  edit_json(balance.json SET Quests 0 Type "\"gather\"")
  set(expect "${WORK}/balance.json: Quests[0].Type: unknown quest type \"gather\"")
elseif(CASE STREQUAL "missing_icon")
  edit_json(icons.json REMOVE wood)
  set(expect "${WORK}/icons.json: wood: no icon for the resource used by ${WORK}/balance.json ")
elseif(CASE STREQUAL "missing_text")
  file(READ "${WORK}/Localization/general.tsv" table)
  string(REGEX REPLACE "\nsawmill\t([^\t\n]*)\t[^\n]*" "\nsawmill\t\\1\t" table "${table}")
  file(WRITE "${WORK}/Localization/general.tsv" "${table}")
  set(expect "${WORK}/Localization/general.tsv: sawmill: no Russian text for the name of the building kind used by "
             "${WORK}/balance.json ")
else()
  message(FATAL_ERROR "unknown case \"${CASE}\"")
endif()
string(JOIN "" expect ${expect})

execute_process(COMMAND "${GAME}" --validate-data --data-dir "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "--validate-data passed the broken copy (${CASE}):\n${out}${err}")
endif()
string(FIND "${out}" "${expect}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no line \"${expect}\" in:\n${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
