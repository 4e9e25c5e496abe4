// The bot on toy villages: it plays a small village to its end through the rules, and it stops
// with a dead end naming the village, level and quest wherever the game cannot go on.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "toy_game.h"

namespace cv::playthrough::testing {
namespace {

const std::string twoLevels = R"(
    { "Id": "toy_build", "LocationId": "toy_1", "Type": "build", "Keys": ["mill_1"], "Reward": { "wood": 5 } },
    { "Id": "toy_collect", "LocationId": "toy_1", "Type": "collect", "Keys": ["wood"], "Values": [30] },
    { "Id": "toy_rank", "LocationId": "toy_1", "LocationLevel": 1, "Type": "rank", "Keys": ["mill_1"], "Values": [2] })";

TEST(BotPlaythrough, CompletesATwoLevelVillageThroughTheRules) {
    Bot bot(LoadToy(ToyGame(twoLevels)), nullptr, QuickOptions());
    const PlaythroughResult result = bot.Run();

    ASSERT_FALSE(result.Dead) << result.Dead->ToString();
    EXPECT_TRUE(result.ReachedEnd);
    ASSERT_EQ(result.Levels.size(), 2u);
    for (int level = 0; level < 2; ++level) {
        EXPECT_EQ(result.Levels[level].Village, "toy_1");
        EXPECT_EQ(result.Levels[level].Level, level);
        EXPECT_TRUE(result.Levels[level].Completed);
    }
    // 30 wood at 2.1 a cycle of 5 s cannot be collected faster than the sawmill makes it, and the
    // second rank's construction takes its 20 s.
    EXPECT_GE(result.Levels[0].ActiveSeconds, 30.0 / 2.1 * 5.0);
    EXPECT_GE(result.Levels[1].ActiveSeconds, 20.0);
    EXPECT_GT(result.Levels[0].IncomePerMinute.Get("wood"), 0.0f);

    const Player& player = bot.CurrentPlayer();
    EXPECT_EQ(player.GetLocation("toy_1")->GetSlot("mill_1")->Building->Rank(), 2);
    EXPECT_EQ(player.GetLocation("toy_1")->Level, 1);
    ASSERT_EQ(player.Quests.size(), 3u);
    for (const auto& quest : player.Quests) EXPECT_TRUE(quest.IsCollected) << quest.Id;
    // Every purchase was paid: 10 start + 5 reward + the wood made, less 10 and 40 spent.
    const float made = player.GetStat("wood");
    EXPECT_NEAR(player.GetLocation("toy_1")->Wallet.Get("wood"), 10.0f + 5.0f + made - 50.0f, 0.01f);
}

struct DeadEndCase {
    const char* Name;
    std::string Game;
    const char* Kind;
    const char* Quest;
    const char* MessagePart;
};

// Test logs name the case instead of dumping its bytes.
void PrintTo(const DeadEndCase& c, std::ostream* os) { *os << c.Name; }

class BotDeadEnds : public ::testing::TestWithParam<DeadEndCase> {};

TEST_P(BotDeadEnds, StopsAndNamesVillageLevelAndQuest) {
    const DeadEndCase& c = GetParam();
    Bot bot(LoadToy(c.Game), nullptr, QuickOptions());
    const PlaythroughResult result = bot.Run();

    ASSERT_TRUE(result.Dead) << "expected a dead end";
    EXPECT_EQ(result.Dead->Kind, c.Kind);
    EXPECT_EQ(result.Dead->Village, "toy_1");
    EXPECT_EQ(result.Dead->Level, 0);
    EXPECT_EQ(result.Dead->Quest, c.Quest);
    EXPECT_NE(result.Dead->Message.find(c.MessagePart), std::string::npos) << result.Dead->Message;
    EXPECT_FALSE(result.ReachedEnd);
    ASSERT_FALSE(result.Levels.empty());
    EXPECT_FALSE(result.Levels.back().Completed);
}

INSTANTIATE_TEST_SUITE_P(
    Toys, BotDeadEnds,
    ::testing::Values(
        // The second rank opens only at village level 1, but the quest asks for it at level 0.
        DeadEndCase{"RankNotOfferedAtThisLevel",
                    ToyGame(R"({ "Id": "toy_early_rank", "LocationId": "toy_1", "Type": "rank",
                                 "Keys": ["mill_1"], "Values": [2] })"),
                    "never completes", "toy_early_rank", "mill_1 cannot reach rank 2 at village level 0"},
        // Nothing in the village makes bricks.
        DeadEndCase{"CounterNothingRaises", ToyGame(R"({ "Id": "toy_brick", "LocationId": "toy_1", "Type": "collect",
                                 "Keys": ["brick"], "Values": [10] })"),
                    "stuck", "toy_brick", "no building of toy_1 makes brick"},
        // The quarry would make stone, but it costs stone to build.
        DeadEndCase{"PriceNoIncomeReaches",
                    ToyGame(R"({ "Id": "toy_quarry", "LocationId": "toy_1", "Type": "build", "Keys": ["quarry_1"] })",
                            R"(, { "Id": "quarry_1", "BuildingInfo": "quarry_1_1" })",
                            R"(, "quarry_1_1": { "LogicId": "ResourceBuildingLogic", "WorkerRequired": 1,
                                  "Variables": { "resource": "stone", "production": 1, "duration": 5 },
                                  "Ranks": [ { "Rank": 1, "Price": { "stone": 5 }, "MaxWorkers": 1 } ] })"),
                    "price out of reach", "toy_quarry", "stone"},
        // The house's cats eat wheat every minute and there is no farm.
        DeadEndCase{"PurseStuckNegative",
                    ToyGame(R"({ "Id": "toy_long", "LocationId": "toy_1", "Type": "collect",
                                 "Keys": ["wood"], "Values": [100000] })",
                            "", "", "hut_1_1"),
                    "negative purse", "toy_long", "wheat"}),
    [](const ::testing::TestParamInfo<DeadEndCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace cv::playthrough::testing
