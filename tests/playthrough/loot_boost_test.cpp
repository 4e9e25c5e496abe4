// The bot's loot expedition and boost window, through the reward rule and the timers.
#include <gtest/gtest.h>

#include "economy/tools.h"
#include "playthrough/boost_model.h"
#include "playthrough/loot_model.h"
#include "toy_game.h"

namespace cv::playthrough::testing {
namespace {

// The toy village with its sawmill built and staffed, so loot rewards come from its wood.
struct LootWorld : ToyWorld {
    LootWorld() : ToyWorld(ToyGame("")) {
        // The toy data gives mill_1 no rank, unlike home_1. The rank is set directly instead of
        // bought, so the village's 10 starting wood stays whole for the sums below.
        BuildingOn("mill_1").SetRank(1);
        BuildingOn("mill_1").SetWorkers(1);
    }
};

// Each call builds a new world and restarts the random source at seed 3, so two results differ
// only through the two chances. The single shovel holds the visit to one loot although six are
// allowed.
LootVisitResult LootOnce(float adsChance, float watchChance) {
    LootWorld world;
    world.player.Wallet.Add("shovel", 1.0f);
    SeededRandom random(3);
    LootModel loot(*world.balance, random, LootOptions{adsChance, watchChance, 6});
    return loot.Visit(world.player, 6);
}

TEST(LootModel, EachLootTakesAShovelAndPaysTheRewardIntoPurseAndCounters) {
    LootWorld world;
    world.player.Wallet.Add("shovel", 3.0f);
    SeededRandom random(11);
    LootModel loot(*world.balance, random, LootOptions{0.0f, 0.0f, 6});

    const auto visit = loot.Visit(world.player, 5);

    EXPECT_EQ(visit.Loots, 3);
    EXPECT_EQ(visit.Videos, 0);
    // All three starting shovels are spent, so the purse holds just those the loots gave: 3 - 3 +
    // gained.
    EXPECT_EQ(world.player.Wallet.Get("shovel"), visit.Gained.Get("shovel"));
    EXPECT_EQ(world.player.GetStat("Shovel"), 3.0f + visit.Gained.Get("shovel"));
    // Without this, a reward of no wood would satisfy the two sums that follow.
    EXPECT_GT(visit.Gained.Get("wood"), 0.0f);
    EXPECT_FLOAT_EQ(world.Village().Wallet.Get("wood"), 10.0f + visit.Gained.Get("wood"));
    EXPECT_FLOAT_EQ(world.player.GetStat("wood"), visit.Gained.Get("wood"));
}

TEST(LootModel, AWatchedVideoMultipliesTheRewardByTheLootingFactor) {
    // Chances of 0 and 1 leave nothing to luck: no video in the first run, a certain one in the
    // second.
    const auto plain = LootOnce(0.0f, 0.0f);
    const auto watched = LootOnce(1.0f, 1.0f);

    // Must hold before the factor is compared, since 8 * 0 equals 0.
    ASSERT_GT(plain.Gained.Get("wood"), 0.0f);
    EXPECT_EQ(plain.Videos, 0);
    EXPECT_EQ(watched.Videos, 1);
    // "looting_ads_x" is absent from the toy's globals: the default factor 8.
    EXPECT_FLOAT_EQ(watched.Gained.Get("wood"), 8.0f * plain.Gained.Get("wood"));
}

TEST(BoostModel, VideosAddStepsDoubleProductionAndFillingEveryStepGivesTheGift) {
    ToyWorld world(
        ToyGame("", "", "", "house_1_1", R"({ "Id": "ads_x2", "Duration": 3600, "Callback": ["ResetAdsX2"] })"));
    // ToyWorld resets the shared timer controller when built and when destroyed, so create it
    // after the world and don't use the pointer beyond it.
    TimerController* timers = TimerController::Create(*world.balance);
    BoostModel boost(3);

    ASSERT_TRUE(boost.WatchVideo(world.player, world.now));
    EXPECT_EQ(world.player.LastAdsX2TimerActivated, world.now);
    EXPECT_FLOAT_EQ(world.player.Multipliers.GetMultiplierValueFor("mill_1_1/production"), 2.0f);
    timers->Update(0.25f);  // binds the new timer to its record

    ASSERT_TRUE(boost.WatchVideo(world.player, world.now + 10));
    ASSERT_TRUE(boost.WatchVideo(world.player, world.now + 20));
    const Timer* timer = world.player.GetTimer("ads_x2", false);
    ASSERT_NE(timer, nullptr);
    // One unit of scale per video: 3 * 3600 s gives a window of 10800 s.
    EXPECT_FLOAT_EQ(timer->DurationScale, 3.0f);
    // The videos at +10 and +20 extend the running window without moving its start.
    EXPECT_EQ(world.player.LastAdsX2TimerActivated, world.now);
    EXPECT_EQ(world.player.Wallet.Get("shovel"), 3.0f);
    EXPECT_TRUE(world.player.AdsX2GiftCollected);
    EXPECT_FALSE(boost.WatchVideo(world.player, world.now + 30)) << "every step is filled";

    BoostModel::RecordTarget(world.player, world.now);
    EXPECT_EQ(world.player.LastAdsX2TimerTarget, world.now + 3 * 3600);  // a quarter second ran, rounded up

    // With the earlier quarter second this makes 10800.25 s, just past the 10800 s window, so the
    // timer ends and production falls back to its plain rate.
    for (int hour = 0; hour < 3; ++hour) timers->Update(3600.0f);
    EXPECT_EQ(world.player.GetTimer("ads_x2", false), nullptr);
    EXPECT_FLOAT_EQ(world.player.Multipliers.GetMultiplierValueFor("mill_1_1/production"), 1.0f);
    EXPECT_FALSE(BoostModel::IsRunning(world.player));
}

TEST(BoostModel, TheGiftWaitsUntilTheStepsStillAheadFillTheWindow) {
    ToyWorld world(
        ToyGame("", "", "", "house_1_1", R"({ "Id": "ads_x2", "Duration": 3600, "Callback": ["ResetAdsX2"] })"));
    TimerController* timers = TimerController::Create(*world.balance);
    BoostModel boost(3);

    // Videos at 0 h, 0.5 h and 1.5 h.
    ASSERT_TRUE(boost.WatchVideo(world.player, world.now));
    timers->Update(0.25f);  // binds the new timer to its record
    // Takes off the quarter second already run, so exactly 1800 s have passed. The clock in
    // world.now stands still throughout; only these updates use up the window.
    timers->Update(0.5f * 3600.0f - 0.25f);
    ASSERT_TRUE(boost.WatchVideo(world.player, world.now));
    timers->Update(3600.0f);
    ASSERT_TRUE(boost.WatchVideo(world.player, world.now));
    // Three steps bought, but 1.5 h are left: the window shows two, so no gift yet.
    EXPECT_EQ(boost.ActivatedCount(world.player), 2);
    EXPECT_EQ(world.player.Wallet.Get("shovel"), 0.0f);
    EXPECT_FALSE(world.player.AdsX2GiftCollected);

    // A fourth step makes 4 h bought less 1.5 h run: 2.5 h left, which counts as three steps and
    // releases the gift.
    ASSERT_TRUE(boost.WatchVideo(world.player, world.now)) << "the window still has a free step";
    EXPECT_EQ(boost.ActivatedCount(world.player), 3);
    EXPECT_EQ(world.player.Wallet.Get("shovel"), 3.0f);
    EXPECT_TRUE(world.player.AdsX2GiftCollected);
}

}  // namespace
}  // namespace cv::playthrough::testing
