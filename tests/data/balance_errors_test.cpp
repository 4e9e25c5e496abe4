// Broken balances: each problem gives exactly the expected "file: path: message" line, and a
// balance with any error is never handed out.
#include "balance_test_support.h"

namespace cv::test {
namespace {

// Feeds broken balances to LoadBalance and compares the complaints it returns word for word. The
// bulk comes from a table: a row's edit damages an otherwise valid document, EditedBalance turns
// the result into text, and one shared test body loads it. The full list of lines is compared, so
// a row must either list the follow-on errors of its edit or remove the records that would cause
// them. Bad syntax and members written twice cannot be expressed as an edit of a parsed document,
// so separate tests after the table build that text by hand.
struct ErrorCase {
    const char* Name;
    std::function<void(Json&)> Edit;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

// Holds no state; it exists to give the test body GetParam() and to tie TEST_P to the table
// instantiated below.
class BalanceErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Runs once per row. Checking the null pointer as well as Ok() pins the rule that a partly valid
// balance is withheld, even when a single field is wrong.
TEST_P(BalanceErrorTest, ReportsTheFieldAndRefusesTheBalance) {
    const ErrorCase& c = GetParam();
    const BalanceLoadResult result = LoadBalance(EditedBalance(c.Edit), TestFileName);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Balance, nullptr);
    // Compares the whole vector, so an extra line, a missing line or a changed order fails just as
    // a wrong text does.
    EXPECT_EQ(result.Diagnostics.Lines(), c.Expected);
}

// Returns a reference, so edits land in the document itself. The non-const operator[] adds a
// missing key instead of failing, so the names here must match the fixture's spelling exactly.
Json& Sawmill(Json& b) {
    return b["Buildings"]["sawmill_1_1"];
}

// Indices in the expected paths count from 0 and describe the document after the edit. Adjacent
// string literals join into one line; only a comma between them starts a second expected line.
const ErrorCase errorCases[] = {
    {"RankValuesShortOfVariables",
     [](Json& b) {
         // The fixture has two ranks, so the pushed one is Ranks[2]. Its three variables against
         // two values give "2 values for 3 variables".
         Sawmill(b)["Ranks"].push_back(
             {{"Rank", 3}, {"Variables", {"production", "duration", "spend"}}, {"Values", {4, 8}}});
     },
     {"data/balance.json: Buildings.sawmill_1_1.Ranks[2].Values: 2 values for 3 variables"}},
    {"RankValuesBeyondVariables",
     [](Json& b) { Sawmill(b)["Ranks"][0]["Values"] = {1}; },
     {"data/balance.json: Buildings.sawmill_1_1.Ranks[0].Values: 1 value for 0 variables"}},
    {"RankVariablesWithoutValues",
     [](Json& b) { Sawmill(b)["Ranks"][1].erase("Values"); },
     {"data/balance.json: Buildings.sawmill_1_1.Ranks[1].Values: 0 values for 2 variables"}},
    {"UpgradeLevelValuesMismatch",
     [](Json& b) {
         // The upgrade names one variable, so each level may carry one value. Two values in the
         // second level are reported at Levels[1], with "variable" in the singular.
         Sawmill(b)["Upgrades"][0]["Levels"][1]["Values"] = {9, 8};
     },
     {"data/balance.json: Buildings.sawmill_1_1.Upgrades[0].Levels[1].Values: 2 values for 1 variable"}},
    {"TextWhereAWholeNumberBelongs",
     [](Json& b) { Sawmill(b)["WorkerRequired"] = "one"; },
     {"data/balance.json: Buildings.sawmill_1_1.WorkerRequired: expected a whole number, got a text"}},
    {"FractionWhereAWholeNumberBelongs",
     [](Json& b) { Sawmill(b)["Ranks"][0]["Rank"] = 1.5; },
     {"data/balance.json: Buildings.sawmill_1_1.Ranks[0].Rank: expected a whole number, got the number 1.5"}},
    {"NegativeWorkers",
     [](Json& b) { b["Locations"][0]["Slots"][0]["Workers"] = -1; },
     {"data/balance.json: Locations[0].Slots[0].Workers: must be 0 or more, got -1"}},
    {"BooleanWhereANumberBelongs",
     [](Json& b) { b["Timers"][0]["Duration"] = true; },
     {"data/balance.json: Timers[0].Duration: expected a number, got a boolean"}},
    {"TextInsideAPrice",
     [](Json& b) { Sawmill(b)["Ranks"][0]["Price"]["wood"] = "ten"; },
     {"data/balance.json: Buildings.sawmill_1_1.Ranks[0].Price.wood: expected a number, got a text"}},
    {"TextValueInsideAPriceWrittenAsText",
     [](Json& b) { Sawmill(b)["Ranks"][1]["Price"] = "wood=lots, time=30"; },
     {"data/balance.json: Buildings.sawmill_1_1.Ranks[1].Price.wood: expected a number, got \"lots\""}},
    {"ArrayWhereAValueListBelongs",
     [](Json& b) { b["Quests"][0]["Reward"] = {5}; },
     {"data/balance.json: Quests[0].Reward: expected an object of named values or a text such as "
      "\"wood=10, time=30\", got an array"}},
    {"RecordThatIsNotAnObject",
     [](Json& b) { b["Timers"].push_back("pick"); },
     {"data/balance.json: Timers[2]: expected an object, got a text"}},
    {"SlotNamingAnUndefinedBuilding",
     [](Json& b) { b["Locations"][0]["Slots"][0]["BuildingInfo"] = "sawmill_9"; },
     {"data/balance.json: Locations[0].Slots[0].BuildingInfo: undefined building \"sawmill_9\""}},
    {"SlotWithoutBuilding",
     [](Json& b) { b["Locations"][1]["Slots"][0].erase("BuildingInfo"); },
     {"data/balance.json: Locations[1].Slots[0].BuildingInfo: required key is missing"}},
    {"SlotStartingAnUndefinedUpgrade",
     [](Json& b) {
         // The nested braces make an object with one member, fast = 1. Upgrade ids are looked up
         // on the building the slot names, which is why the message mentions sawmill_1_1.
         b["Locations"][0]["Slots"][0]["Upgrades"] = {{"fast", 1}};
     },
     {"data/balance.json: Locations[0].Slots[0].Upgrades.fast: undefined upgrade \"fast\" of building "
      "\"sawmill_1_1\""}},
    {"QuestOfAnUndefinedVillage",
     [](Json& b) { b["Quests"][2]["LocationId"] = "village_9"; },
     {"data/balance.json: Quests[2].LocationId: undefined village \"village_9\""}},
    {"QuestNamingAnUndefinedSlot",
     [](Json& b) { b["Quests"][0]["Keys"] = {"farm_1"}; },
     {"data/balance.json: Quests[0].Keys[0]: no slot \"farm_1\" in \"village_1\""}},
    {"QuestNamingASlotOfAnotherVillage",
     [](Json& b) { b["Quests"][0]["Keys"] = {"sawmill_2"}; },
     {"data/balance.json: Quests[0].Keys[0]: no slot \"sawmill_2\" in \"village_1\""}},
    {"QuestNamingAnUndefinedUpgrade",
     [](Json& b) { b["Quests"][1]["Keys"][1] = "fast"; },
     {"data/balance.json: Quests[1].Keys[1]: no upgrade \"fast\" on building \"sawmill_1_1\" of slot "
      "\"sawmill_1\""}},
    {"BuildQuestWithoutKeys",
     [](Json& b) { b["Quests"][0].erase("Keys"); },
     {"data/balance.json: Quests[0].Keys: a \"build\" quest needs a slot id in Keys[0]"}},
    {"UpgradeQuestWithOneKey",
     [](Json& b) { b["Quests"][1]["Keys"] = {"sawmill_1"}; },
     {"data/balance.json: Quests[1].Keys: an \"upgrade\" quest needs a slot id in Keys[0] and an upgrade id "
      "in Keys[1]"}},
    {"CollectQuestWithABlankCounter",
     [](Json& b) { b["Quests"][2]["Keys"] = {" "}; },
     {"data/balance.json: Quests[2].Keys: a \"collect\" quest needs a counter name in Keys[0]"}},
    {"UnknownQuestType",
     [](Json& b) { b["Quests"][0]["Type"] = "Build"; },
     {"data/balance.json: Quests[0].Type: unknown quest type \"Build\" (known types: dig, use, collect, "
      "build, "
      "rank, upgrade, workerstotal, workersassigned)"}},
    {"QuestWithoutType",
     [](Json& b) { b["Quests"][3].erase("Type"); },
     {"data/balance.json: Quests[3].Type: required key is missing"}},
    {"DuplicateVillageIds",
     [](Json& b) { b["Locations"][1]["Id"] = "village_1"; },
     {"data/balance.json: Locations[1].Id: duplicate village id \"village_1\" (also Locations[0].Id)",
      "data/balance.json: Quests[2].LocationId: undefined village \"village_2\"",
      "data/balance.json: Quests[3].LocationId: undefined village \"village_2\""}},
    {"VillageNamedLikeTheCastle",
     [](Json& b) {
         // Villages and the castle share one set of ids. The castle is compared after the
         // villages, so the error is placed on Castle.Id and points back to Locations[1].
         b["Locations"][1]["Id"] = "castle";
         // Quests 2 and 3 belong to village_2, whose id has just been overwritten; left in, they
         // would add two "undefined village" lines, as in DuplicateVillageIds. The higher index
         // goes first because erasing 2 would shift quest 3 down and leave index 3 out of range.
         b["Quests"].erase(3);
         b["Quests"].erase(2);
     },
     {"data/balance.json: Castle.Id: duplicate village id \"castle\" (also Locations[1].Id)"}},
    {"DuplicateSlotIds",
     [](Json& b) { b["Locations"][0]["Slots"][1]["Id"] = "sawmill_1"; },
     {"data/balance.json: Locations[0].Slots[1].Id: duplicate slot id \"sawmill_1\" in \"village_1\" (also "
      "Locations[0].Slots[0].Id)"}},
    {"DuplicateQuestIds",
     [](Json& b) { b["Quests"][3]["Id"] = "q_build"; },
     {"data/balance.json: Quests[3].Id: duplicate quest id \"q_build\" (also Quests[0].Id)"}},
    {"DuplicateTimerIds",
     [](Json& b) { b["Timers"][1]["Id"] = "shovel"; },
     {"data/balance.json: Timers[1].Id: duplicate timer id \"shovel\" (also Timers[0].Id)"}},
    {"DuplicateUpgradeIds",
     [](Json& b) {
         // A record with nothing but an Id is enough: the members left out add no lines of their
         // own. The later of the two equal ids carries the error and the earlier one is quoted
         // after "also".
         Sawmill(b)["Upgrades"].push_back({{"Id", "speed"}});
     },
     {"data/balance.json: Buildings.sawmill_1_1.Upgrades[1].Id: duplicate upgrade id \"speed\" (also "
      "Buildings.sawmill_1_1.Upgrades[0].Id)"}},
    {"BlankId",
     [](Json& b) { b["Timers"][1]["Id"] = "  "; },
     {"data/balance.json: Timers[1].Id: must not be blank"}},
    {"UnknownTimerCallback",
     [](Json& b) {
         // The first name is a known one, so the expected Callback[1] shows that the index of the
         // bad entry is reported, not just the list.
         b["Timers"][0]["Callback"] = {"AddShovel", "AddShovels"};
     },
     {"data/balance.json: Timers[0].Callback[1]: unknown callback \"AddShovels\" (known: AddShovel, AddPick, "
      "ResetAdsX2)"}},
    {"TimerOfNoLength",
     [](Json& b) { b["Timers"][0]["Duration"] = 0; },
     {"data/balance.json: Timers[0].Duration: must be greater than 0 seconds"}},
    {"CastleMissing",
     [](Json& b) { b.erase("Castle"); },
     {"data/balance.json: Castle: required key is missing"}},
    {"CastleWithAnotherId",
     [](Json& b) { b["Castle"]["Id"] = "fort"; },
     {"data/balance.json: Castle.Id: the castle's Id must be \"castle\", got \"fort\""}},
    {"NoVillages",
     [](Json& b) {
         // Without villages the absolute path village_1/sawmill_1/speed in sawmill_2_1 no longer
         // resolves, which gives the second expected line. The same upgrade's
         // "this/sawmill_2/rank" adds none, since the building now stands on no slot that could
         // give "this" a village.
         b["Locations"] = Json::array();
         // The quests name the villages just removed and would each add an "undefined village"
         // line.
         b["Quests"] = Json::array();
     },
     {"data/balance.json: Locations: no villages; at least one is needed (a new player starts in the first)",
      "data/balance.json: Buildings.sawmill_2_1.Upgrades[0].DependsOn.village_1/sawmill_1/speed: undefined "
      "village "
      "\"village_1\" (paths are read in lower case)"}},
    {"BuildingOnTwoSlots",
     [](Json& b) {
         // sawmill_1_1 already stands on Locations[0].Slots[0], so the check has to reach across
         // villages. The new slot has an id of its own, which keeps the duplicate slot id error
         // out of the result.
         b["Locations"][1]["Slots"].push_back({{"Id", "sawmill_3"}, {"BuildingInfo", "sawmill_1_1"}});
     },
     {"data/balance.json: Locations[1].Slots[1].BuildingInfo: building \"sawmill_1_1\" already stands on "
      "slot "
      "\"sawmill_1\" of \"village_1\" (Locations[0].Slots[0]); a building record can stand on one slot only, "
      "give "
      "this slot a record of its own"}},
    {"BuildingOnTwoSlotsOfOneVillage",
     [](Json& b) {
         // The same rule within one location, and for the castle, which is stored apart from
         // Locations.
         b["Castle"]["Slots"].push_back({{"Id", "throne_2"}, {"BuildingInfo", "castle_throne_1"}});
     },
     {"data/balance.json: Castle.Slots[1].BuildingInfo: building \"castle_throne_1\" already stands on slot "
      "\"castleThrone\" of \"castle\" (Castle.Slots[0]); a building record can stand on one slot only, give "
      "this "
      "slot a record of its own"}},
    {"RequirementOnAnUndefinedSlot",
     [](Json& b) {
         // The assignment replaces both requirements of the fixture. "this" stands for the village
         // where the building's slot is, here village_2, and the message names that village
         // instead of "this".
         b["Buildings"]["sawmill_2_1"]["Upgrades"][0]["DependsOn"] = {{"this/sawmill_9/rank", 1}};
     },
     {"data/balance.json: Buildings.sawmill_2_1.Upgrades[0].DependsOn.this/sawmill_9/rank: no slot "
      "\"sawmill_9\" "
      "in \"village_2\" (paths are read in lower case)"}},
    {"RequirementOnAnUndefinedVillage",
     [](Json& b) {
         // The slot sawmill_1 does exist in village_1, but the village part is resolved first, so
         // only the unknown village is reported.
         b["Buildings"]["sawmill_2_1"]["Upgrades"][0]["DependsOn"] = {{"village_9/sawmill_1/rank", 1}};
     },
     {"data/balance.json: Buildings.sawmill_2_1.Upgrades[0].DependsOn.village_9/sawmill_1/rank: undefined "
      "village "
      "\"village_9\" (paths are read in lower case)"}},
    {"RequirementOnASlotWithCapitals",
     [](Json& b) {
         // The slot castleThrone exists, yet the path is lower-cased before the lookup and
         // "castlethrone" does not equal the id with its capital. The outer braces make an array
         // holding one upgrade, hence Upgrades[0] in the path.
         b["Buildings"]["castle_throne_1"]["Upgrades"] = {
             {{"Id", "crown"}, {"DependsOn", {{"this/castleThrone/rank", 1}}}}};
     },
     {"data/balance.json: Buildings.castle_throne_1.Upgrades[0].DependsOn.this/castleThrone/rank: no slot "
      "\"castlethrone\" in \"castle\" (paths are read in lower case)"}},
    {"RequirementOnAnUndefinedUpgrade",
     [](Json& b) {
         // Village and slot resolve here, and only the last part fails: it must be "rank" or the
         // id of an upgrade on the building standing on that slot.
         b["Buildings"]["sawmill_2_1"]["Upgrades"][0]["DependsOn"] = {{"village_1/sawmill_1/fast", 1}};
     },
     {"data/balance.json: Buildings.sawmill_2_1.Upgrades[0].DependsOn.village_1/sawmill_1/fast: no upgrade "
      "\"fast\" "
      "on building \"sawmill_1_1\" of slot \"sawmill_1\" (expected \"rank\" or an upgrade id)"}},
    {"RequirementNamingOnlyAVillage",
     [](Json& b) {
         // The village itself is valid; the error is that a path without a slot has nothing to
         // compare the required value with.
         b["Buildings"]["sawmill_2_1"]["Upgrades"][0]["DependsOn"] = {{"village_1", 1}};
     },
     {"data/balance.json: Buildings.sawmill_2_1.Upgrades[0].DependsOn.village_1: the path names no slot, so "
      "the "
      "requirement can never be met"}},
    {"SeveralProblemsAreAllReported",
     [](Json& b) {
         // Quest types are compared with their case, so "Build" is not "build".
         b["Quests"][0]["Type"] = "Build";
         // Checking goes on after the quest error, and the quest line comes before the timer line.
         b["Timers"][0]["Callback"] = {"Nothing"};
     },
     {"data/balance.json: Quests[0].Type: unknown quest type \"Build\" (known types: dig, use, collect, "
      "build, "
      "rank, upgrade, workerstotal, workersassigned)",
      "data/balance.json: Timers[0].Callback[0]: unknown callback \"Nothing\" (known: AddShovel, AddPick, "
      "ResetAdsX2)"}},
};

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so a row's Name must follow that. It becomes the last part of the test name, as in
// Cases/BalanceErrorTest.ReportsTheFieldAndRefusesTheBalance/NegativeWorkers, which allows running
// one row by filter.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceErrorTest, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Line and column both count from 1. The position is that of the character the parser could not
// accept, not of the comma before it.
TEST(BalanceSyntax, ReportsLineAndColumn) {
    // The stray "}" is the 24th character of the third line.
    const std::string text = "{\n  \"Locations\": [\n    {\"Id\": \"village_1\",}\n  ]\n}\n";
    const BalanceLoadResult result = LoadBalance(text, TestFileName);
    EXPECT_FALSE(result.Ok());
    // Stops the test here when the list is empty, since the next line reads its first element.
    ASSERT_EQ(result.Diagnostics.Items.size(), 1u);
    const std::string line = result.Diagnostics.Lines()[0];
    // rfind with start 0 can match only at the beginning, so this is a prefix check. The wording
    // after "syntax error" is left open.
    EXPECT_EQ(line.rfind("data/balance.json: line 3, column 24: syntax error", 0), 0u) << line;
    // The JSON library puts a "json.exception" tag in its own messages; it must be stripped before
    // the text reaches the user.
    EXPECT_EQ(line.find("json.exception"), std::string::npos) << line;
}

// Two inputs with no usable root: an empty text fails in the parser, while an array parses well
// and is refused for its type.
TEST(BalanceSyntax, EmptyAndNonObjectDocuments) {
    const BalanceLoadResult empty = LoadBalance("", TestFileName);
    EXPECT_FALSE(empty.Ok());
    ASSERT_EQ(empty.Diagnostics.Items.size(), 1u);
    EXPECT_EQ(empty.Diagnostics.Lines()[0].rfind("data/balance.json: line 1, column 1: syntax error", 0), 0u)
        << empty.Diagnostics.Lines()[0];

    const BalanceLoadResult array = LoadBalance("[1, 2]", TestFileName);
    EXPECT_FALSE(array.Ok());
    // The root has no path, so the message follows the file name directly.
    EXPECT_EQ(array.Diagnostics.Lines(),
              (std::vector<std::string>{"data/balance.json: expected an object, got an array"}));
}

// A parsed object holds a key once, so the repeated member has to be inserted into the dumped
// text.
TEST(BalanceSyntax, MemberDefinedTwiceIsAnErrorWithItsPath) {
    std::string text = MinimalBalance().dump();
    // dump() without arguments writes no spaces, so the colon follows the key at once. Including
    // it selects the record's key and skips places where the same name is a slot's BuildingInfo
    // value.
    const std::string record = "\"castle_throne_1\":";
    const auto at = text.find(record);
    ASSERT_NE(at, std::string::npos);
    // A second record of the same name, as a copy-and-paste slip would leave it.
    text.insert(at, "\"castle_throne_1\":{\"LogicId\":\"\"},");
    const BalanceLoadResult result = LoadBalance(text, TestFileName);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Diagnostics.Lines(),
              (std::vector<std::string>{
                  "data/balance.json: Buildings.castle_throne_1: defined twice in the same object"}));

    std::string inArray = MinimalBalance().dump();
    const std::string slotId = "\"Id\":\"house_1\"";
    // Puts a second Rank in front of the slot's Id, next to the Rank the slot already has. The
    // expected path shows that array indices are tracked as well as member names.
    inArray.insert(inArray.find(slotId), "\"Rank\":2,");
    const BalanceLoadResult slot = LoadBalance(inArray, TestFileName);
    EXPECT_EQ(slot.Diagnostics.Lines(),
              (std::vector<std::string>{
                  "data/balance.json: Locations[0].Slots[1].Rank: defined twice in the same object"}));
}

}  // namespace
}  // namespace cv::test
