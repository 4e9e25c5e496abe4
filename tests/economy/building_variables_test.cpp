#include <gtest/gtest.h>

#include "building_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

struct LayerCase {
    const char* name;
    bool base, rank, absolute, relative;
    float expected;
};

// base production 2, rank entry 3, absolute upgrade 5, relative upgrade 1.5. The relative
// line comes first in the list: layers apply by kind, not by list order.
BuildingInfo Layered(const LayerCase& c) {
    BuildingInfo info;
    info.name = "farm_1_1";
    info.Variables = KeyValueList::Parse(c.base ? "production=2, duration=10" : "duration=10");
    info.Ranks = {c.rank ? Rank(1, "", 0, {"production"}, {3}) : Rank(1, "")};
    if (c.relative) info.Upgrades.push_back(Upgrade("rel", {"production"}, {Level(0, "", {1.5f})}, false));
    if (c.absolute) info.Upgrades.push_back(Upgrade("abs", {"production"}, {Level(0, "", {5})}));
    return info;
}

class VariableLayers : public BuildingTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(VariableLayers, RankOverridesBaseAbsoluteOverridesBothRelativeScales) {
    const BuildingInfo info = Layered(GetParam());
    const Building& building = Place(info, 1);
    EXPECT_FLOAT_EQ(BuildingHelper::GetVariableValue(building, info, "production", 42, true), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Layers, VariableLayers,
                         ::testing::Values(LayerCase{"All", true, true, true, true, 7.5f},
                                           LayerCase{"BaseAndRelative", true, false, false, true, 3},
                                           LayerCase{"RelativeOnly", false, false, false, true, 1.5f},
                                           LayerCase{"BaseOnly", true, false, false, false, 2},
                                           LayerCase{"RankOnly", false, true, false, false, 3},
                                           LayerCase{"AbsoluteOnly", false, false, true, false, 5},
                                           LayerCase{"BaseAndAbsolute", true, false, true, false, 5},
                                           LayerCase{"RankAndRelative", false, true, false, true, 4.5f},
                                           LayerCase{"Nowhere", false, false, false, false, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

using BuildingVariables = BuildingTest;

TEST_F(BuildingVariables, UnbuiltBuildingsHaveOnlyDefaults) {
    const BuildingInfo info = Layered({"All", true, true, true, true, 0});
    const Building& unbuilt = Place(info, 0);
    EXPECT_EQ(BuildingHelper::GetVariableValue(unbuilt, info, "production", 42, true), 42.0f);
    // Without the rank test the layers apply; there is no rank-0 entry: 5 * 1.5.
    EXPECT_FLOAT_EQ(BuildingHelper::GetVariableValue(unbuilt, info, "production", 42, false), 7.5f);
}

TEST_F(BuildingVariables, BoughtLevelsAndMissingValues) {
    BuildingInfo info;
    info.name = "farm_1_1";
    info.Variables = KeyValueList::Parse("production=2, duration=10");
    info.Variables.items.emplace_back("Spend", 3.0f);  // as loaded from data, capitals kept
    info.Ranks = {Rank(1, "", 0, {"production", "production", "duration"}, {3, 4}), Rank(2, "", 3, {"production"}, {9})};
    info.Upgrades = {Upgrade("abs", {"duration", "production"}, {Level(0, "", {8}), Level(0, "", {7, 6})}),
                     Upgrade("x2", {"production"}, {Level(0, "", {2}), Level(0, "", {3})}, false),
                     Upgrade("x3", {"production"}, {Level(0, "", {})}, false)};
    struct Case {
        int rank;
        const char* upgrades;
        const char* id;
        float expected;
    };
    for (const Case& c : {
             // rank: the last matching position wins; "duration" has no value there and is skipped
             Case{1, "", "production", 4 * 2}, Case{1, "", "duration", 8},
             // level 1 of "abs" has both values; the relative levels compound
             Case{1, "abs=1", "production", 6 * 2}, Case{1, "abs=1, x2=1", "production", 6 * 3},
             Case{1, "abs=1", "duration", 7},
             // a level count past the end leaves the line out
             Case{1, "abs=5, x2=9", "production", 4}, Case{1, "abs=5", "duration", 10},
             // the rank-2 entry is above the village level: read as if there were none
             Case{2, "abs=5, x2=9", "production", 2},
             // a base key stored with capitals is not found (stored keys are compared as they stand);
             // an asked name with capitals finds the base but no rank or upgrade name (exact there)
             Case{1, "", "spend", 99}, Case{1, "", "Spend", 99}, Case{1, "abs=1", "Production", 2}}) {
        const Building& building = Place(info, c.rank, c.upgrades);
        EXPECT_FLOAT_EQ(BuildingHelper::GetVariableValue(building, info, c.id, 99, true), c.expected)
            << "rank " << c.rank << " " << c.upgrades << " " << c.id;
    }
}

TEST_F(BuildingVariables, TextValuesComeFromTheBaseVariablesOnly) {
    BuildingInfo info;
    info.name = "converter_1_1";
    info.Variables = KeyValueList::Parse("resource=Plank, material=wood, production=2");
    const Building& building = Place(info, 1);
    EXPECT_EQ(BuildingHelper::GetVariableStringValue(building, info, "resource", std::nullopt), "plank");
    EXPECT_EQ(BuildingHelper::GetVariableStringValue(building, info, "MATERIAL", std::nullopt), "wood");
    EXPECT_EQ(BuildingHelper::GetVariableStringValue(building, info, "production", "x"), std::nullopt);
    EXPECT_EQ(BuildingHelper::GetVariableStringValue(building, info, "spend", "x"), "x");
}

}  // namespace
}  // namespace cv
