/*
 * Checks a building that turns one resource into another, along its two paths. On screen, OnUpdate
 * advances a cycle timer, and the tests read the result from the village's wallet. For an absence,
 * GetResourcesDelta takes a stock and two spans and returns the changes, cut down to what the
 * material allows. Log lines are compared as well, since they show the spans behind a result.
 */
#include <gtest/gtest.h>

#include "economy/logic/converter_building_logic.h"
#include "logic_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

class Converter : public LogicTest {
protected:
    // A cycle takes 10 s, uses 3 wood and yields 2 planks.
    BuildingInfo& plankmill = AddInfo("plankmill_1_1", "ConverterBuildingLogic",
                                      "resource=plank, material=wood, duration=10, spend=3, production=2");
};

TEST_F(Converter, WaitsAtTheEndOfTheCycleUntilTheMaterialIsThere) {
    auto bound = Bind(plankmill, 1);
    EXPECT_TRUE(Log::Contains("Init plankmill_1_1 with resource wood => plank and 10 duration"));
    village->Wallet.Add("wood", 2.0f);

    // A whole cycle passes with 2 of the 3 wood needed: nothing is taken, and the timer stays at
    // its end instead of starting over.
    bound.logic->OnUpdate(10.0f);
    EXPECT_TRUE(Log::Contains("Not enough wood, required 3"));
    EXPECT_GE(bound.building->TimerValue, bound.building->TimerTarget);
    EXPECT_EQ(village->Wallet.Get("plank"), 0.0f);
    EXPECT_EQ(village->Wallet.Get("wood"), 2.0f);

    // Without this the message of the first try would satisfy the next check.
    Log::ClearHistory();
    bound.logic->OnUpdate(0.5f);
    EXPECT_TRUE(Log::Contains("Not enough wood, required 3"));  // tried again every frame

    village->Wallet.Add("wood", 1.0f);
    // A frame of no length is enough, as the cycle is already over. The 3 wood go, 2 planks come,
    // and the timer restarts at 0 with nothing carried over from the wait.
    bound.logic->OnUpdate(0.0f);
    EXPECT_EQ(village->Wallet.Get("wood"), 0.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("plank"), 2.0f);
    EXPECT_FLOAT_EQ(player.GetStat("plank"), 2.0f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
}

TEST_F(Converter, TheSpendMultiplierScalesWhatACycleTakes) {
    auto bound = Bind(plankmill, 1);
    Grant("plankmill_1_1/spend", 2.0f, false);
    village->Wallet.Add("wood", 7.0f);
    // 3 * 2 = 6 of the 7 wood are used, while the output stays at 2 planks. The multiplier is
    // granted after binding and still counts.
    bound.logic->OnUpdate(10.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 1.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("plank"), 2.0f);
}

TEST_F(Converter, WithoutAMaterialItProducesOnScreen) {
    BuildingInfo& free = AddInfo("plankmill_1_2", "ConverterBuildingLogic", "resource=plank, duration=10");
    auto bound = Bind(free, 1);
    // With no production given, a cycle yields 1 plank. The offline case NoMaterialLastsNoTime has
    // no material either, yet yields 0.
    bound.logic->OnUpdate(10.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("plank"), 1.0f);
}

// One absence and its expected outcome. An empty optional differs from 0 in both places: for the
// stock it means a null pointer is passed, for the material that the delta must have no such
// entry.
struct OfflineCase {
    const char* name;
    const char* variables;
    std::optional<float> has;  // none: the village's stock is not given
    std::int64_t earnSeconds, spendSeconds;
    std::optional<float> material;  // none: no material entry
    float plank;
    const char* logLine;
};

class ConverterOffline : public LogicTest, public ::testing::WithParamInterface<OfflineCase> {};

// Cycle of 8 s, 2 wood a cycle (0.25 a second), 1 plank a cycle.
constexpr const char* eightSecondMill = "resource=plank, material=wood, duration=8, spend=2";

TEST_P(ConverterOffline, TheOutputShrinksWithTheMaterial) {
    const OfflineCase& c = GetParam();
    BuildingInfo& info = AddInfo("plankmill_1_1", "ConverterBuildingLogic", c.variables);
    auto bound = Bind(info, 1);
    ResourceList has;
    if (c.has) has.Add("wood", *c.has);

    Log::ClearHistory();
    auto delta = bound.logic->GetResourcesDelta(c.has ? &has : nullptr, c.earnSeconds, c.spendSeconds);
    ASSERT_TRUE(delta.has_value());
    // An entry of 0 is not the same as no entry: StockBelowZero expects wood at 0, SpendsNothing
    // expects no wood at all.
    if (c.material) {
        ASSERT_TRUE(delta->ContainsKey("wood"));
        EXPECT_FLOAT_EQ(delta->Get("wood"), *c.material);
    } else {
        EXPECT_FALSE(delta->ContainsKey("wood"));
    }
    EXPECT_FLOAT_EQ(delta->Get("plank"), c.plank);
    EXPECT_TRUE(Log::Contains(c.logLine)) << c.logLine;
}

// In the first case 30 wood at 0.25 a second last 120 s, the earning span becomes 300 * 120 / 300
// = 120 s, and 120 / 8 gives 15 planks. In the second, 100 wood would last 400 s but are capped at
// the 300 s of the absence, which uses 75 wood and yields 37.5 planks, so part cycles count. The
// function at the end names each test after its case, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterOffline,
    ::testing::Values(
        OfflineCase{"RunsOutAfter120Seconds", eightSecondMill, 30, 300, 300, -30, 15,
                    "plankmill_1_1: realSpendSeconds=120 / spendSeconds=300 / earnSeconds=120"},
        OfflineCase{"LastsTheWholeAbsence", eightSecondMill, 100, 300, 300, -75, 37.5f,
                    "plankmill_1_1: realSpendSeconds=300 / spendSeconds=300 / earnSeconds=300"},
        // 600 * 120 / 300: the earning span shrinks in proportion
        OfflineCase{"LongerEarningSpan", eightSecondMill, 30, 600, 300, -30, 30,
                    "plankmill_1_1: realSpendSeconds=120 / spendSeconds=300 / earnSeconds=240"},
        // 10 wood last 40 s; 100 * 40 / 300 = 13.3 is cut to 13 s of output
        OfflineCase{"ProduceSecondsAreCut", eightSecondMill, 10, 100, 300, -10, 13.0f / 8.0f,
                    "plankmill_1_1: realSpendSeconds=40 / spendSeconds=300 / earnSeconds=13"},
        // 0.9 wood lasts 3.6 s, rounded down to 3
        OfflineCase{"MaterialSecondsAreFloored", eightSecondMill, 0.9f, 300, 300, -0.75f, 3.0f / 8.0f,
                    "plankmill_1_1: realSpendSeconds=3 / spendSeconds=300 / earnSeconds=3"},
        // 0.1 a second is not exact in binary: 30 wood must still last the whole 300 s
        OfflineCase{"RateNotExactInBinary", "resource=plank, material=wood, duration=10, spend=1", 30, 300, 300,
                    -30, 30, "plankmill_1_1: realSpendSeconds=300 / spendSeconds=300 / earnSeconds=300"},
        OfflineCase{"StockNotGiven", eightSecondMill, std::nullopt, 300, 300, std::nullopt, 37.5f,
                    "plankmill_1_1: realSpendSeconds=300 / spendSeconds=300 / earnSeconds=300"},
        // a stock below zero lasts no time: it must not hand material back
        OfflineCase{"StockBelowZero", eightSecondMill, -5, 300, 300, 0, 0,
                    "plankmill_1_1: realSpendSeconds=0 / spendSeconds=300 / earnSeconds=0"},
        // nothing is used up, so nothing runs short
        OfflineCase{"SpendsNothing", "resource=plank, material=wood, duration=8, spend=0", 0, 300, 300,
                    std::nullopt, 37.5f,
                    "plankmill_1_1: realSpendSeconds=300 / spendSeconds=300 / earnSeconds=300"},
        OfflineCase{"NoMaterialLastsNoTime", "resource=plank, duration=8", 100, 300, 300, std::nullopt, 0,
                    "plankmill_1_1: realSpendSeconds=0 / spendSeconds=300 / earnSeconds=0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Converter, NoOfflineDeltaWithoutASpanACycleOrTheWorkers) {
    // Needs 2 workers; it is bound below with 1 and then with 2.
    BuildingInfo& staffed =
        AddInfo("plankmill_1_2", "ConverterBuildingLogic", "resource=plank, material=wood, duration=10", 2);
    // No duration, so there is no cycle to divide the span by.
    BuildingInfo& noCycle =
        AddInfo("plankmill_1_3", "ConverterBuildingLogic", "resource=plank, material=wood");
    // Plenty of wood, so a missing answer can't come from a lack of material.
    const ResourceList has(KeyValueList::Parse("wood=100"));
    EXPECT_FALSE(Bind(plankmill, 1).logic->GetResourcesDelta(&has, 300, 0).has_value());
    EXPECT_FALSE(Bind(staffed, 1, 1).logic->GetResourcesDelta(&has, 300, 300).has_value());
    EXPECT_FALSE(Bind(noCycle, 1).logic->GetResourcesDelta(&has, 300, 300).has_value());
    // The counterpart to the refusal above: same building, stock and spans, with only the second
    // worker added.
    EXPECT_TRUE(Bind(staffed, 1, 2).logic->GetResourcesDelta(&has, 300, 300).has_value());
}

}  // namespace
}  // namespace cv
