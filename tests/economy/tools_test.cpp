/*
 * Checks how long a timer runs, when it counts as finished and how much gold a village yields per
 * day. The tests put factors into the player's multipliers, then call the static Tools functions
 * with and without them. Factor targets join an id and a purpose with a slash, and factors set for
 * other ids act as decoys that must not change the result.
 */
#include "economy/tools.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy_fixture.h"

namespace cv {
namespace {

class ToolsTest : public cv::testing::PlayerTest {
protected:
    void SetFactor(const std::string& target, float value, bool forLocation = false) {
        Multipliers::Multiplier m;
        m.Source = "test";
        m.Target = target;
        m.Value = value;
        player.Multipliers.SetMultiplier(m, forLocation);
    }
};

TEST_F(ToolsTest, DurationScalesByRunsAndTheTimersOwnFactor) {
    auto info = std::make_shared<TimerInfo>();
    info->Id = "ads_x2";
    info->Duration = 3600;
    Timer timer;
    timer.Id = "ads_x2";
    timer.Info = info;
    timer.DurationScale = 3;
    // The full length is 3600 * 3 = 10800, and this factor halves it to 5400. The shovel factor
    // belongs to another id; if it were applied too, the result would be 540.
    SetFactor("ads_x2/timer", 0.5f);
    SetFactor("shovel/timer", 0.1f);
    EXPECT_FLOAT_EQ(Tools::GetDuration(player, timer, false), 10800.0f);
    EXPECT_FLOAT_EQ(Tools::GetDuration(player, timer, true), 5400.0f);

    struct Case {
        float time;
        bool withMultipliers;
        bool completed;
    };
    // The limit is inclusive: 5399 is still running, 5400 is done.
    for (const Case c : {Case{5399, true, false}, Case{5400, true, true}, Case{5400, false, false},
                         Case{10800, false, true}}) {
        timer.Time = c.time;
        EXPECT_EQ(Tools::IsTimerCompleted(player, timer, c.withMultipliers), c.completed)
            << c.time << (c.withMultipliers ? " scaled" : " unscaled");
    }
}

TEST_F(ToolsTest, TimerWithoutRecordOrLengthNeverCompletes) {
    Timer timer;
    timer.Id = "shovel";
    timer.Time = 50;
    EXPECT_EQ(Tools::GetDuration(player, timer, true), 0.0f);
    EXPECT_FALSE(Tools::IsTimerCompleted(player, timer, true));
    auto info = std::make_shared<TimerInfo>();
    info->Duration = 600;
    timer.Info = info;
    timer.Time = 600;
    // A factor of zero shrinks the scaled length to 0, which counts as no length rather than as
    // finished at once. Unscaled, 600 of 600 is complete.
    SetFactor("shovel/timer", 0.0f);
    EXPECT_FALSE(Tools::IsTimerCompleted(player, timer, true));
    EXPECT_TRUE(Tools::IsTimerCompleted(player, timer, false));
}

TEST_F(ToolsTest, GoldPerDayUsesTheVillagesOwnFactor) {
    Location& village = AddLocation("village_3");
    Enter(village);
    LocationInfo info;
    info.Id = "village_3";
    info.GoldPerDay = 120;
    SetFactor("village_3/gold_production", 1.5f);
    SetFactor("village_2/gold_production", 4.0f);
    // Same source and target as the 1.5 entry, yet both count: 120 * 1.5 * 2 = 360. Location
    // factors therefore must not overwrite the player's own.
    SetFactor("village_3/gold_production", 2.0f, true);  // granted by a building of the village
    EXPECT_FLOAT_EQ(Tools::GetGoldPerDay(player, info, false), 120.0f);
    EXPECT_FLOAT_EQ(Tools::GetGoldPerDay(player, info, true), 360.0f);
}

}  // namespace
}  // namespace cv
