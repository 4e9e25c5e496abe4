// An hour of a village on screen, frame by frame, against the away earnings of the same hour:
// the offline calculation must give the player what watching would have given, except where
// the two rules differ on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "simulation_fixture.h"

namespace cv::testing {
namespace {

constexpr float frame = 0.25f;  // the quarter-second cadence, one frame per step
constexpr int framesPerSecond = 4;
constexpr std::int64_t oneHour = 3600;

// Per-cycle amounts of the village below (production x multiplier x worker factor).
constexpr float woodPerCycle = 3.0f * 1.5f * 1.1f;  // x1.5 from the statue, 2 extra workers
constexpr float woodCycle = 7.0f;
constexpr float gemPerCycle = 2.0f;
constexpr float gemCycle = 12.1f;  // not a whole number of frames: every cycle overshoots
constexpr float plankCycle = 10.0f;
constexpr float masonCycle = 15.0f;
constexpr float traderCycle = 8.0f;
constexpr float mealPerMinute = 4.0f * 2.0f;  // 4 beds, 2 x (level 0 + 1) wheat each

const char* const resources[] = {"wood",  "plank", "gem",      "stone", "coin",
                                 "brick", "gold",  "gemgreen", "wheat"};

// One building's effect on one resource for each cycle it completes.
struct Flow {
    float PerCycle;  // yielded (+) or used up (-)
    float Cycle;     // seconds, as the data gives it
};

// On screen a cycle ends on the first frame at or past its length and the rest of that frame
// is dropped, so it lasts a whole number of frames.
float OnScreenCycle(float cycle) {
    return std::ceil(cycle / frame) * frame;
}

// How far the hour on screen may differ from the offline hour on a resource: per building, the
// cycle left unfinished at the end, plus the cycles' worth of time the overshoot drops:
// hour / cycle - floor(hour / onScreen) < 1 + hour x (onScreen - cycle) / (cycle x onScreen).
float Bound(const std::vector<Flow>& flows) {
    float bound = 0.0f;
    for (const Flow& flow : flows) {
        const float onScreen = OnScreenCycle(flow.Cycle);
        const float overshot =
            static_cast<float>(oneHour) * (onScreen - flow.Cycle) / (flow.Cycle * onScreen);
        bound += std::fabs(flow.PerCycle) * (1.0f + overshot);
    }
    return bound;
}

// Room for float rounding in sums of a few hundred cycles; far below any one cycle's amount.
float Slack(float expected) {
    return 2e-4f * std::max(1.0f, std::fabs(expected));
}

// What the two runs of the hour left behind.
struct Hour {
    ResourceList OnScreen;  // what the hour on screen added to (or took from) the purse
    AwayReport Away;        // what the offline calculation offers for the same hour
    std::int64_t LeftAt = 0;
    float TraderTimerValue = 0.0f;
    float TraderTimerTarget = 0.0f;
    bool WaitedForBricks = false;
    bool LoggedTraderShortfall = false;
};

class OnlineOffline : public SimulationTest {
  protected:
    const std::int64_t start = now;

    // Both hours are simulated once for the suite (each is 14 400 frames); every test reads
    // the same two runs.
    void SetUp() override {
        SimulationTest::SetUp();
        static const Hour runs = Simulate();
        result = &runs;
    }

    float Online(const char* key) const { return result->OnScreen.Get(key); }
    float Offline(const char* key) const { return result->Away.Resources.Get(key); }
    const Hour& Result() const { return *result; }

  private:
    const Hour* result = nullptr;

    Hour Simulate() {
        Hour runs;
        {
            World online;
            BuildVillage(online.balance);
            PlayAnHourOnScreen(online, runs);
        }
        now = start;
        {
            World offline;
            BuildVillage(offline.balance);
            LeaveForAnHour(offline, runs);
        }
        Unload();
        return runs;
    }

    // Slot order matters offline: the plank mill after the sawmill works on the sawmill's wood.
    // The statue stands last; its multiplier is in force from the start all the same.
    static void BuildVillage(Balance& balance) {
        balance.Globals = KeyValueList::Parse("offline/max=7200");
        LocationInfo& village = AddVillage(balance, "village_1", "stone=1000, brick=40, wheat=1000");
        AddSlotInfo(village, "sawmill_1",
                    AddBuilding(balance, "sawmill_1_1", "ResourceBuildingLogic",
                                "resource=wood, duration=7, production=3", 1),
                    1, 3);
        AddSlotInfo(village, "plankmill_1",
                    AddBuilding(balance, "plankmill_1_1", "ConverterBuildingLogic",
                                "resource=plank, material=wood, duration=10, spend=4, production=1"),
                    1);
        AddSlotInfo(village, "gemmine_1",
                    AddBuilding(balance, "gemmine_1_1", "ResourceBuildingLogic",
                                "resource=gem, duration=12.1, production=2", 2),
                    1, 2);
        AddSlotInfo(village, "mason_1",
                    AddBuilding(balance, "mason_1_1", "ConverterBuildingLogic",
                                "resource=coin, material=stone, duration=15, spend=3, production=2"),
                    1);
        AddSlotInfo(village, "trader_1",
                    AddBuilding(balance, "trader_1_1", "ConverterBuildingLogic",
                                "resource=gold, material=brick, duration=8, spend=3, production=2"),
                    1);
        AddSlotInfo(village, "altar_1",
                    AddBuilding(balance, "altar_1_1", "ConverterBuildingLogic",
                                "resource=gemgreen, duration=9, production=1"),
                    1);
        AddSlotInfo(village, "house_1",
                    AddBuilding(balance, "house_1_2", "HouseBuildingLogic", "resource=wheat, workers=4"), 1);
        AddSlotInfo(
            village, "statue_1",
            AddBuilding(balance, "statue_1_1", "MultiplierBuildingLogic",
                        "target=sawmill_1_1/production, variable=production, source=bonus, bonus=1.5"),
            1);
    }

    // The village screen's cadence: a quarter-second frame and the quarter-second step, the
    // game clock one second further every fourth frame, the village left after an hour.
    void PlayAnHourOnScreen(World& world, Hour& runs) {
        AwayReport firstVisit;
        auto controller = Enter(world, "village_1", firstVisit);
        ResourceList before;
        for (const char* key : resources) before.Add(key, world.player.Wallet.Get(key));
        for (int step = 1; step <= oneHour * framesPerSecond; ++step) {
            controller->OnUpdate(frame);
            controller->OnUpdate25();
            if (step % framesPerSecond == 0) ++now;
        }
        controller->OnDestroy();
        for (const char* key : resources)
            runs.OnScreen.Add(key, world.player.Wallet.Get(key) - before.Get(key));
        runs.LeftAt = world.player.GetLocation("village_1")->LastSaveTime;
        const Building& trader = *controller->GetLocationSlot("trader_1").first->Building;
        runs.TraderTimerValue = trader.TimerValue;
        runs.TraderTimerTarget = trader.TimerTarget;
        runs.WaitedForBricks = Log::Contains("Not enough brick, required 3");
    }

    // The same village left the moment it was first entered, and entered again an hour later.
    void LeaveForAnHour(World& world, Hour& runs) {
        AwayReport firstVisit;
        Enter(world, "village_1", firstVisit)->OnDestroy();
        now = start + oneHour;
        Enter(world, "village_1", runs.Away);
        runs.LoggedTraderShortfall =
            Log::Contains("trader_1_1: realSpendSeconds=106 / spendSeconds=3600 / earnSeconds=106");
    }
};

TEST_F(OnlineOffline, ProducersFedConvertersAndHousesAgreeWithinTheirLastCycle) {
    struct Case {
        const char* resource;
        std::vector<Flow> flows;
    };
    const Case cases[] = {
        {"wood", {{woodPerCycle, woodCycle}, {-4.0f, plankCycle}}},  // made by the sawmill, planked at once
        {"plank", {{1.0f, plankCycle}}},
        {"gem", {{gemPerCycle, gemCycle}}},
        {"stone", {{-3.0f, masonCycle}}},  // 720 of 1000 in stock
        {"coin", {{2.0f, masonCycle}}},
        {"wheat", {{-mealPerMinute, 60.0f}}},  // per full minute on screen, per second offline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // The offline hour runs at the data's rates; this keeps the comparison from passing on
        // two empty purses.
        float nominal = 0.0f;
        for (const Flow& flow : c.flows) nominal += static_cast<float>(oneHour) / flow.Cycle * flow.PerCycle;
        EXPECT_NEAR(Offline(c.resource), nominal, Slack(nominal));
        EXPECT_LE(std::fabs(Offline(c.resource) - Online(c.resource)), Bound(c.flows) + Slack(nominal))
            << "on screen " << Online(c.resource) << ", offline " << Offline(c.resource);
    }
    // One report, for the whole hour; the clock moved with the frames, so the village on
    // screen was left an hour after it was entered.
    EXPECT_EQ(Result().Away.Calls, 1);
    EXPECT_EQ(Result().Away.Delta, oneHour);
    EXPECT_EQ(Result().LeftAt, start + oneHour);
}

TEST_F(OnlineOffline, ConverterShortOfMaterialWaitsOnScreenAndStopsOfflineWhenTheStockIsSpent) {
    // 40 bricks in stock, 3 per 8-s cycle, 2 gold per cycle, nothing makes bricks.
    // On screen: floor(40 / 3) = 13 cycles use 39 bricks and make 26 gold; the 14th cycle is
    // complete but waits, for the rest of the hour, for the brick it lacks.
    EXPECT_NEAR(Online("brick"), -39.0f, Slack(39.0f));
    EXPECT_NEAR(Online("gold"), 26.0f, Slack(26.0f));
    EXPECT_FLOAT_EQ(Result().TraderTimerTarget, traderCycle);
    EXPECT_GE(Result().TraderTimerValue, Result().TraderTimerTarget);
    EXPECT_TRUE(Result().WaitedForBricks);
    // Offline: 3 / 8 = 0.375 bricks a second last floor(40 / 0.375) = 106 s of the hour, using
    // 0.375 x 106 = 39.75 bricks, and 106 s of production are 106 / 8 x 2 = 26.5 gold.
    EXPECT_FLOAT_EQ(Offline("brick"), -39.75f);
    EXPECT_FLOAT_EQ(Offline("gold"), 26.5f);
    EXPECT_TRUE(Result().LoggedTraderShortfall);
}

TEST_F(OnlineOffline, ConverterWithoutMaterialYieldsOnScreenOnly) {
    // 9-s cycles are 36 frames: 3600 / 9 = 400 cycles of 1 green gem on screen. Offline a
    // converter that names no material has nothing to last on and yields nothing.
    EXPECT_NEAR(Online("gemgreen"), 400.0f, Slack(400.0f));
    EXPECT_EQ(Offline("gemgreen"), 0.0f);
}

}  // namespace
}  // namespace cv::testing
