// The first village's tutorial as the bot follows it: the sawmill and house lists' building
// steps, the wheat the house list tops up, and a step the rules cannot offer.
#include <gtest/gtest.h>

#include <string>

#include "toy_game.h"

namespace cv::playthrough::testing {
namespace {

// The tutorial's own slots: a sawmill whose speed has five cheap levels and a second rank, and a
// house whose rooms cost wheat. sawmillRankLevel is the village level the second rank needs.
std::string TutorialGame(int sawmillRankLevel) {
    return R"({
  "Locations": [ { "Id": "village_1", "Resources": { "wood": 10 }, "Slots": [
      { "Id": "sawmill_1", "BuildingInfo": "sawmill_1_1" },
      { "Id": "house_1", "BuildingInfo": "house_1_1", "Rank": 1 } ] } ],
  "Castle": { "Id": "castle", "Slots": [] },
  "Buildings": {
    "sawmill_1_1": { "LogicId": "ResourceBuildingLogic", "WorkerRequired": 1,
      "Variables": { "resource": "wood", "production": 2, "duration": 5 },
      "Ranks": [ { "Rank": 1, "Price": { "wood": 10 }, "MaxWorkers": 2 },
                 { "Rank": 2, "Price": { "wood": 20 }, "MaxWorkers": 3, "LocationLevel": )" +
           std::to_string(sawmillRankLevel) + R"( } ],
      "Upgrades": [ { "Id": "speed", "IsMain": true, "Variables": ["duration"], "Levels": [
        { "RankRequired": 1, "Values": [5] }, { "RankRequired": 1, "Price": { "wood": 2 }, "Values": [5] },
        { "RankRequired": 1, "Price": { "wood": 2 }, "Values": [5] }, { "RankRequired": 1, "Price": { "wood": 2 }, "Values": [5] },
        { "RankRequired": 1, "Price": { "wood": 2 }, "Values": [5] }, { "RankRequired": 1, "Price": { "wood": 2 }, "Values": [5] } ] } ] },
    "house_1_1": { "LogicId": "HouseBuildingLogic", "Variables": { "resource": "wheat", "workers": 2 },
      "Ranks": [ { "Rank": 1 }, { "Rank": 2, "Price": { "wood": 20 }, "Variables": ["workers"], "Values": [3] } ],
      "Upgrades": [ { "Id": "rooms", "IsMain": true, "Variables": ["workers"], "Levels": [
        { "RankRequired": 2, "Values": [3] }, { "RankRequired": 2, "Price": { "wheat": 30 }, "Values": [4] },
        { "RankRequired": 2, "Price": { "wheat": 30 }, "Values": [5] } ] } ] }
  },
  "Quests": [ { "Id": "v1_wood", "LocationId": "village_1", "Type": "collect", "Keys": ["wood"], "Values": [200] } ]
})";
}

TEST(Tutorial, TheBotTakesTheListsStepsAndTheWheatTheHouseListGives) {
    Bot bot(LoadToy(TutorialGame(0)), nullptr, QuickOptions());
    const PlaythroughResult result = bot.Run();

    ASSERT_FALSE(result.Dead) << result.Dead->ToString();
    EXPECT_TRUE(result.Notes.empty());
    const Location& village = *bot.CurrentPlayer().GetLocation("village_1");
    const Building& sawmill = *village.GetSlot("sawmill_1")->Building;
    const Building& house = *village.GetSlot("house_1")->Building;
    EXPECT_EQ(sawmill.Rank(), 2);
    EXPECT_GE(sawmill.Upgrades().Get("speed"), 5.0f);
    EXPECT_EQ(house.Rank(), 2);
    EXPECT_EQ(house.Upgrades().Get("rooms"), 2.0f);
    // No farm: all the wheat there is came from the list, and the two rooms took 60 of its 100.
    EXPECT_FLOAT_EQ(village.Wallet.Get("wheat"), 40.0f);
}

TEST(Tutorial, AStepTheRulesDoNotOfferIsAFindingAndTheBotRestartsPastIt) {
    Bot bot(LoadToy(TutorialGame(1)), nullptr, QuickOptions());
    const PlaythroughResult result = bot.Run();

    ASSERT_FALSE(result.Dead) << result.Dead->ToString();
    ASSERT_EQ(result.Notes.size(), 1u);
    EXPECT_NE(result.Notes[0].find("tutorial: sawmill_1 rank 2"), std::string::npos) << result.Notes[0];
    EXPECT_NE(result.Notes[0].find("cannot reach rank 2 at village level 0"), std::string::npos) << result.Notes[0];
    // After the restart the sawmill list stays away (its sawmill stands) and the house list runs.
    const Location& village = *bot.CurrentPlayer().GetLocation("village_1");
    EXPECT_EQ(village.GetSlot("sawmill_1")->Building->Rank(), 1);
    EXPECT_EQ(village.GetSlot("house_1")->Building->Rank(), 2);
    EXPECT_FLOAT_EQ(village.Wallet.Get("wheat"), 40.0f);
}

}  // namespace
}  // namespace cv::playthrough::testing
