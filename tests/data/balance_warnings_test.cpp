// Problems that do not stop the game: the balance loads, and each one is reported once.
#include "balance_test_support.h"

namespace cv::test {
namespace {

// Feeds the balance loader copies of the minimal fixture that carry a non-fatal mistake and
// compares the exact warning text that comes back. Each table row pairs an edit with its expected
// lines; LoadsAndWarns applies the edit through EditedBalance, loads the resulting text and
// requires a usable balance, no errors and exactly those lines. The plain tests after the table
// cover what a row does not: the value read beside a misspelt key, a LogicId that draws no
// warning, and a warning that arrives together with an error.
struct WarningCase {
    const char* Name;
    std::function<void(Json&)> Edit;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WarningCase; without it a failing case would be printed as raw bytes.
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.Name;
}

class BalanceWarningTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(BalanceWarningTest, LoadsAndWarns) {
    const WarningCase& c = GetParam();
    const BalanceLoadResult result = LoadBalance(EditedBalance(c.Edit), TestFileName);
    EXPECT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    EXPECT_FALSE(result.Diagnostics.HasErrors());
    // Comparing the whole list means that an extra line, a missing one or a changed order fails
    // the case.
    EXPECT_EQ(result.Diagnostics.Lines(), c.Expected);
}

const WarningCase warningCases[] = {
    {"UnknownKeyInABuilding",
     [](Json& b) { b["Buildings"]["sawmill_1_1"]["Wrokers"] = 2; },
     {"warning: data/balance.json: Buildings.sawmill_1_1.Wrokers: unknown key, ignored (known keys: LogicId, "
      "WorkerRequired, Variables, Ranks, Upgrades)"}},
    {"UnknownKeyAtTheTop",
     [](Json& b) { b["Comment"] = "draft"; },
     {"warning: data/balance.json: Comment: unknown key, ignored (known keys: Globals, Buildings, Locations, "
      "Castle, "
      "Quests, Timers)"}},
    {"UnknownKeyInAnUpgradeLevel",
     [](Json& b) { b["Buildings"]["sawmill_1_1"]["Upgrades"][0]["Levels"][1]["Cost"] = 3; },
     {"warning: data/balance.json: Buildings.sawmill_1_1.Upgrades[0].Levels[1].Cost: unknown key, ignored "
      "(known "
      "keys: RankRequired, Price, Values)"}},
    {"LogicIdWithATrailingBlank",
     [](Json& b) { b["Buildings"]["sawmill_1_1"]["LogicId"] = "ResourceBuildingLogic "; },
     {"warning: data/balance.json: Buildings.sawmill_1_1.LogicId: \"ResourceBuildingLogic \" is not a "
      "behaviour "
      "name, so the building will do nothing (behaviours: ResourceBuildingLogic, HouseBuildingLogic, "
      "ConverterBuildingLogic, MultiplierBuildingLogic, CastleThroneLogic, ExcavationBuildingLogic)"}},
    {"LogicIdInTheWrongCase",
     [](Json& b) { b["Buildings"]["house_1_1"]["LogicId"] = "housebuildinglogic"; },
     {"warning: data/balance.json: Buildings.house_1_1.LogicId: \"housebuildinglogic\" is not a behaviour "
      "name, so "
      "the building will do nothing (behaviours: ResourceBuildingLogic, HouseBuildingLogic, "
      "ConverterBuildingLogic, "
      "MultiplierBuildingLogic, CastleThroneLogic, ExcavationBuildingLogic)"}},
    {"VariableNameWithCapitals",
     [](Json& b) {
         // Replaces the whole Variables object. The other key is in lower case, so the capital in
         // "Workers" is the single thing to report.
         b["Buildings"]["house_1_1"]["Variables"] = {{"resource", "wheat"}, {"Workers", 3}};
     },
     {"warning: data/balance.json: Buildings.house_1_1.Variables.Workers: \"Workers\" is looked up in lower "
      "case "
      "and will never be found; write \"workers\""}},
    {"RankVariableNameWithCapitals",
     [](Json& b) { b["Buildings"]["sawmill_1_1"]["Ranks"][1]["Variables"][0] = "Production"; },
     {"warning: data/balance.json: Buildings.sawmill_1_1.Ranks[1].Variables[0]: \"Production\" is looked up "
      "in "
      "lower case and will never be found; write \"production\""}},
    {"MultiplierListsOfDifferentLengths",
     [](Json& b) {
         // The target splits at "|" into two entries while variable and source hold one each,
         // which gives the "2, 1 and 1" of the message.
         b["Buildings"]["house_1_1"]["LogicId"] = "MultiplierBuildingLogic";
         b["Buildings"]["house_1_1"]["Variables"] = {
             {"target", "sawmill_1_1/production|sawmill_2_1/production"},
             {"variable", "production"},
             {"source", "bonus"}};
     },
     {"warning: data/balance.json: Buildings.house_1_1.Variables: a multiplier building needs \"target\", "
      "\"variable\" and \"source\" with the same number of entries; it has 2, 1 and 1, so it grants "
      "nothing"}},
};

// Name becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceWarningTest, ::testing::ValuesIn(warningCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BalanceWarnings, UnknownKeyDoesNotChangeWhatIsRead) {
    const BalanceLoadResult result = LoadBalance(
        EditedBalance([](Json& b) { b["Buildings"]["sawmill_1_1"]["WorkerRequire"] = 5; }), TestFileName);
    ASSERT_TRUE(result.Ok());
    // The fixture's own 1 must survive; a 5 here would mean that the misspelt key had been taken
    // for the real one.
    EXPECT_EQ(result.Balance->FindBuilding("sawmill_1_1")->WorkerRequired, 1);
}

TEST(BalanceWarnings, BlankLogicIdIsADecorationAndNotWarned) {
    const BalanceLoadResult result = LoadBalance(
        EditedBalance([](Json& b) { b["Buildings"]["house_1_1"]["LogicId"] = ""; }), TestFileName);
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result.Diagnostics.Empty()) << AllLines(result.Diagnostics);
}

TEST(BalanceWarnings, WarningsAndErrorsTogetherStillRefuse) {
    const BalanceLoadResult result = LoadBalance(EditedBalance([](Json& b) {
                                                     b["Comment"] = "draft";
                                                     // The negative duration is the one error and the
                                                     // unknown top-level key the one warning. The error
                                                     // alone is enough to refuse the balance, and the
                                                     // warning is still listed beside it.
                                                     b["Timers"][0]["Duration"] = -5;
                                                 }),
                                                 TestFileName);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Diagnostics.ErrorCount(), 1u);
    EXPECT_EQ(result.Diagnostics.WarningCount(), 1u);
}

}  // namespace
}  // namespace cv::test
