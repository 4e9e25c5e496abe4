// What the bot may buy and how it places workers: the upgrade window's offers, the steps towards
// a rank or an upgrade that is not on offer yet, and the assignment of the houses' workers.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "playthrough/purchases.h"
#include "playthrough/workers.h"
#include "toy_game.h"

namespace cv::playthrough::testing {
namespace {

// A forge whose next rank waits for its speed upgrade, and whose side upgrade waits for the
// sawmill to be built.
const std::string forgeSlot = R"(, { "Id": "forge_1", "BuildingInfo": "forge_1_1", "Rank": 1 })";
const std::string forge = R"(, "forge_1_1": { "LogicId": "ResourceBuildingLogic", "WorkerRequired": 1,
    "Variables": { "resource": "plank", "production": 1, "duration": 5 },
    "Ranks": [ { "Rank": 1, "MaxWorkers": 2 }, { "Rank": 2, "Price": { "wood": 1, "time": 30 }, "MaxWorkers": 2 } ],
    "Upgrades": [
      { "Id": "speed", "IsMain": true, "Variables": ["duration"], "Levels": [
        { "RankRequired": 1, "Values": [5] }, { "RankRequired": 1, "Price": { "wood": 1 }, "Values": [4] },
        { "RankRequired": 2, "Price": { "wood": 1 }, "Values": [3] } ] },
      { "Id": "tools", "AbsoluteValue": false, "Variables": ["production"],
        "DependsOn": { "this/mill_1/rank": 1 }, "Levels": [
        { "RankRequired": 1, "Values": [1] }, { "RankRequired": 1, "Price": { "wood": 1 }, "Values": [1.5] } ] } ] })";

bool Offers(const std::vector<Purchase>& offered, Purchase::Kind kind, const char* slot) {
    return std::any_of(offered.begin(), offered.end(),
                       [&](const Purchase& p) { return p.Type == kind && p.Slot->Id == slot; });
}

TEST(Purchases, ARankWaitsForItsUpgradeAndAnUpgradeForWhatItDependsOn) {
    ToyWorld world(ToyGame("", forgeSlot, forge));
    LocationSlot& forgeSlotRecord = *world.Village().GetSlot("forge_1");
    auto& player = world.player;
    auto& village = world.Village();
    const auto& info = world.VillageInfo();

    // Rank 2 is offered only once the speed levels of rank 1 are bought.
    EXPECT_FALSE(Offers(OfferedPurchases(player, village, info), Purchase::Kind::Rank, "forge_1"));
    Step step = StepTowardRank(player, village, info, forgeSlotRecord, 2);
    ASSERT_TRUE(step.Next);
    EXPECT_EQ(step.Next->Describe(), "upgrade forge_1 speed -> 1");
    player.Wallet.Add("wood", 10.0f);
    ASSERT_TRUE(Buy(player, *step.Next));
    step = StepTowardRank(player, village, info, forgeSlotRecord, 2);
    ASSERT_TRUE(step.Next);
    EXPECT_EQ(step.Next->Describe(), "rank forge_1 -> 2");
    EXPECT_TRUE(Offers(OfferedPurchases(player, village, info), Purchase::Kind::Rank, "forge_1"));

    // The side upgrade needs the sawmill built: that comes first.
    step = StepTowardUpgrade(player, village, info, forgeSlotRecord, "tools", 1);
    ASSERT_TRUE(step.Next);
    EXPECT_EQ(step.Next->Describe(), "build mill_1");

    // A rank with a construction time: the next step waits for it, and there is no rank 3.
    ASSERT_TRUE(Buy(player, *StepTowardRank(player, village, info, forgeSlotRecord, 2).Next));
    EXPECT_TRUE(StepTowardRank(player, village, info, forgeSlotRecord, 2).Waiting);
    world.controller->OnUpdate(31.0f);
    EXPECT_EQ(forgeSlotRecord.Building->Rank(), 2);
    ASSERT_TRUE(Buy(player, *StepTowardUpgrade(player, village, info, forgeSlotRecord, "speed", 2).Next));
    step = StepTowardRank(player, village, info, forgeSlotRecord, 3);
    EXPECT_FALSE(step.Next);
    EXPECT_NE(step.Unreachable.find("cannot reach rank 3"), std::string::npos) << step.Unreachable;
}

struct AssignCase {
    const char* Name;
    double Mill;
    double Forge;
    bool FillEveryPlace;
    int MillWorkers;
    int ForgeWorkers;
};

void PrintTo(const AssignCase& c, std::ostream* os) { *os << c.Name; }

class Assignment : public ::testing::TestWithParam<AssignCase> {};

TEST_P(Assignment, RequiredWorkersFirstThenTheHighestPriority) {
    const AssignCase& c = GetParam();
    // Three workers: two in the house, one in the shed.
    ToyWorld world(ToyGame("", forgeSlot + R"(, { "Id": "shed_1", "BuildingInfo": "shed_1_1", "Rank": 1 })",
                           forge + R"(, "shed_1_1": { "LogicId": "HouseBuildingLogic",
                                   "Variables": { "workers": 1 }, "Ranks": [ { "Rank": 1 } ] })"));
    world.BuildingOn("mill_1").SetRank(1);
    ASSERT_EQ(WorkersCapacity(*world.balance, world.Village()), 3);
    const auto priority = [&](const WorkerPlace& place) { return place.Slot->Id == "mill_1" ? c.Mill : c.Forge; };

    EXPECT_TRUE(AssignWorkers(*world.balance, world.Village(), priority, c.FillEveryPlace));
    EXPECT_EQ(world.BuildingOn("mill_1").Workers(), c.MillWorkers);
    EXPECT_EQ(world.BuildingOn("forge_1").Workers(), c.ForgeWorkers);
    EXPECT_FALSE(AssignWorkers(*world.balance, world.Village(), priority, c.FillEveryPlace)) << "nothing to change";
}

INSTANTIATE_TEST_SUITE_P(Priorities, Assignment,
                         ::testing::Values(AssignCase{"MillFirst", 10.0, 1.0, false, 2, 1},
                                           AssignCase{"ForgeFirst", 1.0, 10.0, false, 1, 2},
                                           AssignCase{"ForgeKeptEmpty", 10.0, 0.0, false, 2, 0},
                                           AssignCase{"EveryPlaceFilled", 10.0, 0.0, true, 2, 1}),
                         [](const ::testing::TestParamInfo<AssignCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace cv::playthrough::testing
