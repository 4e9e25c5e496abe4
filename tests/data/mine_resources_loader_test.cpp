// The mine's cell tables: a good file loads whole, each broken one gives exactly the expected
// "file: path: message" lines and no tables, and the shipped file loads clean.
#include "economy/data/mine_resources_loader.h"

#include <functional>

#include "balance_test_support.h"
#include "shell/data_files.h"

namespace cv::test {
namespace {

// Takes the mine's three tables (tools, hidden bonuses, cell materials) from JSON text to typed
// data and checks both the result and the diagnostics. ValidTables gives a faultless document and
// Edited turns a changed copy into text; the table of error cases pairs such changes with the
// complete list of expected lines. An error leaves MineResources null, while a warning still
// delivers the tables. The fixture at the end puts the shipped file through the same loader and
// then checks how its weights relate. This name is only the label in front of the messages; no
// file is opened by it.
constexpr const char* MineFile = "data/mine.json";

// Tests below depend on these numbers. The material weights are 60 + 30 + 10 + 0 = 100, the sum
// the loader asks for, and the bonus weights add up to 685. The None material has neither icon nor
// MaxDamage, which shows that both may be left out there. The order matters as well, because the
// cases address entries by index.
Json ValidTables() {
    return Json::parse(R"({
      "MineToolInfos": [
        {"Type": "Drill", "icon": "drill"}, {"Type": "Pick", "icon": "pick"},
        {"Type": "Explosives", "icon": "explosives"}
      ],
      "CellBonusInfos": [
        {"Type": "None", "icon": "", "probability": 500}, {"Type": "GemGreen", "icon": "gemgreen", "probability": 40},
        {"Type": "Gem", "icon": "gem", "probability": 20}, {"Type": "GemRed", "icon": "gemred", "probability": 5},
        {"Type": "Drill", "icon": "drill", "probability": 10}, {"Type": "Pick", "icon": "pick", "probability": 30},
        {"Type": "Explosives", "icon": "explosives", "probability": 10},
        {"Type": "ResourcesBox", "icon": "chest", "probability": 50},
        {"Type": "Shovel", "icon": "shovel", "probability": 20}
      ],
      "CellMaterialInfos": [
        {"Type": "Ground", "icon": "ground", "MaxDamage": 1, "probability": 60},
        {"Type": "Stone", "icon": "stone", "MaxDamage": 2, "probability": 30},
        {"Type": "UnbreakableStone", "icon": "bedrock", "MaxDamage": 0, "probability": 10},
        {"Type": "None", "probability": 0}
      ]
    })");
}

// Builds new tables on each call, so one case cannot affect the next, and returns text so that
// parsing is covered too.
std::string Edited(const std::function<void(Json&)>& edit) {
    Json tables = ValidTables();
    edit(tables);
    return tables.dump(2);
}

TEST(MineResourcesLoaderTest, ReadsEveryTableInOrder) {
    const MineResourcesLoadResult result = LoadMineResources(ValidTables().dump(), MineFile);
    // Has to stop the test on failure, since the pointer is dereferenced below.
    ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    EXPECT_TRUE(result.Diagnostics.Empty()) << AllLines(result.Diagnostics);
    const MineResourcesInfo& info = *result.MineResources;

    ASSERT_EQ(info.MineToolInfos.size(), 3u);
    EXPECT_EQ(info.MineToolInfos[2].Type, MineToolType::Explosives);
    EXPECT_EQ(info.MineToolInfos[2].icon, "explosives");

    ASSERT_EQ(info.CellBonusInfos.size(), 9u);
    // The fixture lists the bonuses in the order of the enum, so index and enum value agree;
    // reordering either one breaks this loop.
    for (std::size_t i = 0; i < info.CellBonusInfos.size(); ++i)
        EXPECT_EQ(info.CellBonusInfos[i].Type, static_cast<CellBonusType>(i));
    EXPECT_EQ(info.CellBonusInfos[7].icon, "chest");
    EXPECT_EQ(info.CellBonusInfos[3].probability, 5);
    // All nine weights together: 500 + 40 + 20 + 5 + 10 + 30 + 10 + 50 + 20.
    EXPECT_EQ(info.GetBonusMaxProbabilityWeight(), 685);

    ASSERT_EQ(info.CellMaterialInfos.size(), 4u);
    const CellMaterialInfo& stone = info.CellMaterialInfos[1];
    EXPECT_EQ(stone.Type, CellMaterialType::Stone);
    EXPECT_EQ(stone.icon, "stone");
    EXPECT_EQ(stone.MaxDamage, 2);
    EXPECT_EQ(stone.probability, 30);
    // This entry has no icon key at all, and the loader gives it an empty text.
    EXPECT_EQ(info.CellMaterialInfos[3].icon, "");
}

struct MineCase {
    const char* Name;
    std::function<void(Json&)> Edit;
    std::vector<std::string> Expected;
};

void PrintTo(const MineCase& c, std::ostream* os) {
    *os << c.Name;
}

// Returns a reference into the document, so an assignment through it edits the tables. Keep the
// index within the nine entries: on a non-const array, operator[] would add null entries up to a
// larger one.
Json& Bonus(Json& t, std::size_t i) {
    return t["CellBonusInfos"][i];
}
Json& Material(Json& t, std::size_t i) {
    return t["CellMaterialInfos"][i];
}

class MineResourcesErrorTest : public ::testing::TestWithParam<MineCase> {};

TEST_P(MineResourcesErrorTest, ReportsTheFieldAndRefusesTheTables) {
    const MineResourcesLoadResult result = LoadMineResources(Edited(GetParam().Edit), MineFile);
    // One wrong field is enough to withhold all three tables.
    EXPECT_EQ(result.MineResources, nullptr);
    EXPECT_EQ(result.Diagnostics.Lines(), GetParam().Expected);
}

// Each row lists every line the loader may print, so follow-on reports count as failures.
// TypeMissing, for instance, takes the type away from the Drill bonus and expects only the missing
// key, not a second line saying that Drill has no entry.
const MineCase errorCases[] = {
    {"UnknownMaterialType",
     [](Json& t) { Material(t, 1)["Type"] = "Rock"; },
     {"data/mine.json: CellMaterialInfos[1].Type: unknown material type \"Rock\" "
      "(types: None, Ground, Stone, UnbreakableStone)"}},
    // The misspelt Gem is not reported a second time as a missing type.
    {"UnknownBonusType",
     [](Json& t) { Bonus(t, 2)["Type"] = "gem"; },
     {"data/mine.json: CellBonusInfos[2].Type: unknown bonus type \"gem\" (types: None, GemGreen, Gem, GemRed, "
      "Drill, Pick, Explosives, ResourcesBox, Shovel)"}},
    {"UnknownToolType",
     [](Json& t) { t["MineToolInfos"][0]["Type"] = "Shovel"; },
     {"data/mine.json: MineToolInfos[0].Type: unknown tool type \"Shovel\" (types: None, Drill, Pick, Explosives)"}},
    {"TypeAsANumber",
     [](Json& t) { Material(t, 0)["Type"] = 1; },
     {"data/mine.json: CellMaterialInfos[0].Type: expected a text, got the number 1"}},
    {"TypeMissing",
     [](Json& t) { Bonus(t, 4).erase("Type"); },
     {"data/mine.json: CellBonusInfos[4].Type: required key is missing"}},
    {"MaterialWeightsShortOfOneHundred",
     [](Json& t) { Material(t, 0)["probability"] = 50; },
     {"data/mine.json: CellMaterialInfos: weights add up to 90; they must reach 100, or some new cells would get "
      "no material"}},
    {"NegativeWeight",
     [](Json& t) { Bonus(t, 1)["probability"] = -1; },
     {"data/mine.json: CellBonusInfos[1].probability: must be 0 or more, got -1"}},
    {"WeightMissing",
     [](Json& t) { Material(t, 3).erase("probability"); },
     {"data/mine.json: CellMaterialInfos[3].probability: required key is missing"}},
    {"BonusWeightsBeyondAWholeNumber",
     [](Json& t) {
         // Each weight fits an int by itself, but the sum does not: 2000000000 twice plus the 165
         // of the seven untouched entries is 4000000165. The message shows the true sum, so the
         // adding has to be done in a wider type.
         Bonus(t, 0)["probability"] = 2000000000;
         Bonus(t, 8)["probability"] = 2000000000;
     },
     {"data/mine.json: CellBonusInfos: weights add up to 4000000165, more than 2147483647"}},
    {"BonusTypesWithoutEntry",
     [](Json& t) {
         // The higher index goes first. Erasing entry 0 first would move Shovel down to index 7
         // and leave nothing at index 8.
         t["CellBonusInfos"].erase(8);
         t["CellBonusInfos"].erase(0);
     },
     {"data/mine.json: CellBonusInfos: no entry for \"None\"; every bonus type needs one, None included, or the "
      "bonus draw can miss",
      "data/mine.json: CellBonusInfos: no entry for \"Shovel\"; every bonus type needs one, None included, or the "
      "bonus draw can miss"}},
    {"ToolWithoutEntry",
     [](Json& t) { t["MineToolInfos"].erase(1); },
     {"data/mine.json: MineToolInfos: no entry for \"Pick\"; its tool button would have no picture"}},
    {"BreakableUnbreakableStone",
     [](Json& t) { Material(t, 2)["MaxDamage"] = 3; },
     {"data/mine.json: CellMaterialInfos[2].MaxDamage: must be 0 or less, or the pick would break it, got 3"}},
    {"GroundThatNeverOpens",
     [](Json& t) { Material(t, 0)["MaxDamage"] = 0; },
     {"data/mine.json: CellMaterialInfos[0].MaxDamage: must be 1 or more, or the pick could never open Ground, "
      "got 0"}},
    {"StoneWithoutMaxDamage",
     [](Json& t) { Material(t, 1).erase("MaxDamage"); },
     {"data/mine.json: CellMaterialInfos[1].MaxDamage: required key is missing"}},
    {"BlankIcons",
     [](Json& t) {
         // A blank icon and an absent one give the same message. The tool's line comes first
         // because the lines follow the order of the tables, not that of the edits.
         Bonus(t, 3)["icon"] = " ";
         t["MineToolInfos"][0].erase("icon");
     },
     {"data/mine.json: MineToolInfos[0].icon: must name an icon; only the None entries go without one",
      "data/mine.json: CellBonusInfos[3].icon: must name an icon; only the None entries go without one"}},
    {"TableNotAnArray",
     [](Json& t) { t["CellBonusInfos"] = Json::object(); },
     {"data/mine.json: CellBonusInfos: expected an array of entries, got an object"}},
    {"EntryNotAnObject",
     [](Json& t) { t["MineToolInfos"].push_back("drill"); },
     {"data/mine.json: MineToolInfos[3]: expected an object, got a text"}},
    {"TableMissing",
     [](Json& t) { t.erase("CellMaterialInfos"); },
     {"data/mine.json: CellMaterialInfos: required key is missing"}},
    {"NotAnObject", [](Json& t) { t = Json::array(); }, {"data/mine.json: expected an object, got an array"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MineResourcesErrorTest, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MineResourcesLoaderTest, SyntaxErrorNamesTheFileAndPlace) {
    const MineResourcesLoadResult result = LoadMineResources("{\"MineToolInfos\": [", MineFile);
    EXPECT_EQ(result.MineResources, nullptr);
    ASSERT_EQ(result.Diagnostics.Items.size(), 1u);
    // Only the beginning is compared; the column and the parser's own wording may differ.
    EXPECT_EQ(result.Diagnostics.Lines()[0].rfind("data/mine.json: line 1, column ", 0), 0u)
        << AllLines(result.Diagnostics);
}

TEST(MineResourcesLoaderTest, NestingBeyondAHundredLevelsIsRefusedAsAWhole) {
    // The root object and the table's array are two levels; the extra arrays come on top.
    const auto load = [](int extra) {
        // Equal numbers of opening and closing brackets keep the text valid JSON, so depth is the
        // only thing that can stop the parse.
        const std::string text = "{\"MineToolInfos\": [" + std::string(extra, '[') + std::string(extra, ']') + "]}";
        return LoadMineResources(text, MineFile).Diagnostics.Lines();
    };
    const std::vector<std::string> tooDeep = {"data/mine.json: values nested more than 100 levels deep"};
    // 2 + 99 = 101 levels is the first depth refused, and it yields this one line instead of
    // reports on single entries.
    EXPECT_EQ(load(99), tooDeep);
    // 2 + 98 = 100 levels is still accepted, so the normal checks run and complain about the entry
    // itself. Only the first line is compared, because the other two tables are absent as well.
    const std::vector<std::string> deepest = load(98);
    ASSERT_FALSE(deepest.empty());
    EXPECT_EQ(deepest[0], "data/mine.json: MineToolInfos[0]: expected an object, got an array") << "read as usual";
}

TEST(MineResourcesLoaderTest, UnknownKeysAndDuplicateTypesAreWarnings) {
    const MineResourcesLoadResult result =
        LoadMineResources(Edited([](Json& t) {
                              // The root key is edited first but reported last: the expected lines
                              // go through the tables before the unknown keys of the root.
                              t["Version"] = 2;
                              Material(t, 0)["weight"] = 5;
                              // Lands at index 9, after the first Gem at index 2. Its weight of
                              // 900 is large enough to show up at once if it were counted in the
                              // bound, which would then be 1585 instead of 685.
                              t["CellBonusInfos"].push_back({{"Type", "Gem"}, {"icon", "x"}, {"probability", 900}});
                          }),
                          MineFile);
    ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    EXPECT_EQ(result.Diagnostics.Lines(),
              (std::vector<std::string>{
                  "warning: data/mine.json: CellBonusInfos[9].Type: a second entry for \"Gem\" (the first is "
                  "CellBonusInfos[2]); lookups only ever find the first",
                  "warning: data/mine.json: CellMaterialInfos[0].weight: unknown key, ignored (known keys: Type, icon, "
                  "MaxDamage, probability)",
                  "warning: data/mine.json: Version: unknown key, ignored (known keys: MineToolInfos, CellBonusInfos, "
                  "CellMaterialInfos)",
              }));
    // The later duplicate still takes part in the draw, but not in its bound.
    EXPECT_EQ(result.MineResources->GetBonusMaxProbabilityWeight(), 685);
    // The icon tells the two entries apart: "gem" belongs to the first, "x" to the duplicate.
    EXPECT_EQ(result.MineResources->GetCellBonusInfo(CellBonusType::Gem)->icon, "gem");
}

// Reads and loads the shipped file anew for each test. A fatal failure in SetUp makes GoogleTest
// skip the test body, so the tests may dereference MineResources without checking it.
class ShippedMineResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Diagnostics read;
        const auto text = ReadDataFile(CAT_VILLAGE_SOURCE_DATA_DIR, MineResourcesFileName, read);
        // Stops here if the file could not be read, since the text is dereferenced on the next
        // line.
        ASSERT_TRUE(text.has_value()) << AllLines(read);
        result = LoadMineResources(*text, MineResourcesFileName);
        ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    }
    MineResourcesLoadResult result;
};

TEST_F(ShippedMineResourcesTest, LoadsWithNoErrorsAndNoWarnings) {
    EXPECT_TRUE(result.Diagnostics.Empty()) << AllLines(result.Diagnostics);
}

TEST_F(ShippedMineResourcesTest, GroundIsCommonAndSoftAndGemsAreRare) {
    const MineResourcesInfo& info = *result.MineResources;
    const CellMaterialInfo* ground = info.GetCellMaterialInfo(CellMaterialType::Ground);
    const CellMaterialInfo* stone = info.GetCellMaterialInfo(CellMaterialType::Stone);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(ground->MaxDamage, 1);
    EXPECT_GT(stone->MaxDamage, ground->MaxDamage);
    // The loop meets Ground itself too, which is why equality has to pass.
    for (const auto& material : info.CellMaterialInfos)
        EXPECT_LE(material.probability, ground->probability) << CellMaterialName(material.Type);

    // The result is dereferenced unchecked because a load without errors has an entry for every
    // bonus type, None included.
    const int none = info.GetCellBonusInfo(CellBonusType::None)->probability;
    const int red = info.GetCellBonusInfo(CellBonusType::GemRed)->probability;
    // Doubling avoids a division: None must hold more than half of the total weight. With the
    // numbers of ValidTables this would be 1000 against 685.
    EXPECT_GT(none * 2, info.GetBonusMaxProbabilityWeight()) << "most cells hide nothing";
    // Other bonuses may be as rare as the red gem, but none rarer.
    for (const auto& bonus : info.CellBonusInfos)
        EXPECT_GE(bonus.probability, red) << CellBonusName(bonus.Type) << ": the red gem is the rarest find";
}

}  // namespace
}  // namespace cv::test
