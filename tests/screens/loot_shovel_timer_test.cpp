// The shovel bar's countdown on the expedition screen.
#include <gtest/gtest.h>

#include <string>

#include "economy/timer.h"
#include "economy/timer_controller.h"
#include "economy/tools.h"
#include "loot/loot_shovel_timer.h"
#include "loot_screen_support.h"
#include "village/widgets/resource_view_bar.h"

namespace cv::test {
namespace {

// Checks the shovel bar's text twice over: first ShovelRefillText alone, over a table of shovel
// counts and elapsed times, then the bar on the loaded screen against that same function.
// StartTimers has to come first, because it creates the timers and returns the player's shovel
// timer bound to the game data.
class LootShovelTimerTest : public LootScreen {
  protected:
    // The run's timers, as the start-up makes them: the shovel timer bound to the game data.
    Timer* StartTimers() {
        TimerController::Create(*balance);
        Step();
        return player->GetTimer("shovel", false);
    }
};

TEST_F(LootShovelTimerTest, CountsDownToTheNextShovelOrSaysMax) {
    Enter("village_2");
    Timer* timer = StartTimers();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->Info, nullptr);
    // The texts in the table are worked out from this length, so a changed duration fails here
    // first.
    ASSERT_FLOAT_EQ(Tools::GetDuration(*player, *timer, true), 600.0f) << "the shipped shovel timer";
    struct Case {
        float shovels;
        float elapsed;
        const char* text;
    };
    // Read from the game data, so the cases just below, at and above the limit move with it.
    const float max = balance->Globals.Get("shovel/max");
    const Case cases[] = {
        {0.0f, 0.0f, "<color=#5FFF00>+1</color>\n10m 00s"},
        {1.0f, 0.5f, "<color=#5FFF00>+1</color>\n10m 00s"},  // 599.5 s rounds up
        {2.0f, 59.2f, "<color=#5FFF00>+1</color>\n09m 01s"},
        {max - 1.0f, 595.0f, "<color=#5FFF00>+1</color>\n00m 05s"},
        {max, 100.0f, "MAX"},
        {max + 3.0f, 0.0f, "MAX"},
    };
    for (const Case& c : cases) {
        SetShovels(c.shovels);
        // The time left is rounded up to whole seconds: 600 - 59.2 = 540.8 becomes 541, shown as
        // 09m 01s.
        timer->Time = c.elapsed;
        EXPECT_EQ(ShovelRefillText(*player, *balance, timer).value_or("<none>"), c.text)
            << c.shovels << " shovels, " << c.elapsed << " s";
    }
    EXPECT_FALSE(ShovelRefillText(*player, *balance, nullptr).has_value());
    Timer unbound{"shovel", 0.0f, 1.0f, nullptr};
    EXPECT_FALSE(ShovelRefillText(*player, *balance, &unbound).has_value());
}

TEST_F(LootShovelTimerTest, TheScreensShovelBarShowsTheCountdown) {
    Enter("village_2");
    ASSERT_NE(StartTimers(), nullptr);
    SetShovels(0.0f);
    Open("village_2");
    auto* bar = Get<ResourceViewBar>("resourceViewBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->PerPeriodValue(), nullptr);
    // Worked out after Open, whose frames move the timer on; no frame runs before the comparison,
    // so both texts come from the same moment.
    const std::string expected = ShovelRefillText(*player, *balance, player->GetTimer("shovel", false)).value();
    EXPECT_EQ(bar->PerPeriodValue()->GetText(), expected);
    EXPECT_NE(expected.find("m "), std::string::npos);
    SetShovels(balance->Globals.Get("shovel/max"));
    Step();
    EXPECT_EQ(bar->PerPeriodValue()->GetText(), "MAX");
}

}  // namespace
}  // namespace cv::test
