// A construction under way in the upgrade window: its progress, the gem skip and its price, and
// the window rebuilding itself when the construction ends while it is open.
#include <gtest/gtest.h>

#include "shell/ads_test_doubles.h"
#include "upgrade_window_test_support.h"
#include "village/windows/upgrade_window_build_progress_panel.h"

namespace cv::test {
namespace {

// A fixture that puts the sawmill at a chosen point of its construction by setting its timer
// directly, then opens the window on it. Step runs frames for the interface, while Simulate runs
// the village, and it is the village's simulation that ends a construction and raises the rank.
class UpgradeWindowConstructionTest : public UpgradeWindowWorld {
  protected:
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        Enter("village_1");
        OpenWindow();
        sawmill = BuildingAt("sawmill_1");
    }

    // The sawmill's construction with `left` seconds to go.
    void UnderConstruction(float target, float left) {
        // The timer counts up from 0 to its target, so the time left is target minus value: 95 s
        // left of 100 is stored as a value of 5.
        sawmill->SetBuildTimerTarget(target);
        sawmill->BuildTimerValue = target - left;
    }

    Building* sawmill = nullptr;
};

// The price is the time left divided by 30 and rounded up: 95 / 30 = 3.17 gives 4 gems, exactly 90
// gives 3, and 30.5 gives 2. Even 0.2 s costs a whole gem.
TEST_F(UpgradeWindowConstructionTest, TheSkipCostsAGemForEveryStartedHalfMinute) {
    struct Case {
        float target, left;
        int gems;
    };
    const Case cases[] = {{100, 95, 4}, {100, 90, 3}, {100, 1, 1}, {100, 30, 1}, {100, 30.5f, 2}, {100, 0.2f, 1}};
    for (const Case& c : cases) {
        UnderConstruction(c.target, c.left);
        ShowSlot("sawmill_1");
        Step();
        auto* panel = Need("UpgradeWindowBuildProgressPanel")->GetComponent<UpgradeWindowBuildProgressPanel>();
        EXPECT_EQ(panel->RequiredToSkip(), c.gems) << c.left << " s left";
        EXPECT_EQ(PriceOf("skipPriceView"), std::vector<std::string>{"gem " + std::to_string(c.gems)}) << c.left;
    }
}

TEST_F(UpgradeWindowConstructionTest, OnlyTheProgressPanelShowsWhileBuilding) {
    UnderConstruction(100.0f, 95.0f);
    ShowSlot("sawmill_1");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildProgressPanel"});
    EXPECT_EQ(TextOf("progressLabel"), "Building: 95s");
    // 5 of 100 s are done, so the fill is 5 / 100 = 0.05.
    EXPECT_NEAR(Need("progressFill")->GetComponent<Image>()->FillAmount(), 0.05f, 1e-5f);

    // The price follows the timer as it runs.
    sawmill->BuildTimerValue = 20.5f;
    // 100 - 20.5 leaves 79.5 s, which the label rounds up to 80. The skip price is 79.5 / 30 =
    // 2.65, rounded up to 3 gems.
    Step();
    EXPECT_EQ(TextOf("progressLabel"), "Building: 80s");
    EXPECT_EQ(PriceOf("skipPriceView"), std::vector<std::string>{"gem 3"});
}

// The house already has a rank, so the same label says "Upgrading" where the unbuilt sawmill says
// "Building". Only the target is set: the timer value is still 0 and all 10 s remain.
TEST_F(UpgradeWindowConstructionTest, AnotherRankUnderWayReadsUpgrading) {
    Building* house = BuildingAt("house_1");
    house->SetBuildTimerTarget(10.0f);
    ShowSlot("house_1");
    EXPECT_EQ(TextOf("progressLabel"), "Upgrading: 10s");
}

TEST_F(UpgradeWindowConstructionTest, SkippingSpendsGemsReportsThemAndTheSimulationFinishes) {
    InstallAds(0.0f);
    auto recorder = std::make_unique<FakeAnalyticsService>();
    // Ownership moves to the controller in the next line, so the pointer for reading the calls has
    // to be taken before that.
    FakeAnalyticsService* service = recorder.get();
    ASSERT_NE(AnalyticsController::Install(std::move(recorder)), nullptr);

    UnderConstruction(100.0f, 95.0f);
    player->Wallet.Add("gem", 3.0f);
    ShowSlot("sawmill_1");
    Step();
    EXPECT_FALSE(Button("OnSkipClick")->Interactable()) << "3 gems do not pay for 4";
    Press("OnSkipClick");
    EXPECT_EQ(player->Wallet.Get("gem"), 3.0f);
    EXPECT_LT(sawmill->BuildTimerValue, 100.0f);

    // 3 + 7 = 10 gems, and with the price still at 4 the purchase below leaves 6.
    player->Wallet.Add("gem", 7.0f);
    Step();
    ASSERT_TRUE(Button("OnSkipClick")->Interactable());
    Press("OnSkipClick");
    EXPECT_EQ(player->Wallet.Get("gem"), 6.0f);
    // The skip moves the timer to its end and goes no further. The rank is raised by the next
    // simulation steps, so between the two the building is still under construction with 0 s left.
    EXPECT_EQ(sawmill->BuildTimerValue, 100.0f) << "the timer is at its end";
    EXPECT_EQ(player->GetStat("m_build_time_skip_count"), 1.0f);
    EXPECT_EQ(player->GetStat("m_build_time_skip_spend"), 4.0f);
    EXPECT_EQ(service->calls.back(), "hard 6") << "the balance after the spend is reported";

    // With no time left the price is 0 / 30 = 0, and a second press before the simulation has run
    // must not charge again.
    Press("OnSkipClick");
    EXPECT_EQ(player->Wallet.Get("gem"), 6.0f) << "nothing is left to skip";

    Simulate(2.0f * Dt);
    EXPECT_EQ(sawmill->Rank(), 1);
    // The target goes back to 0 when the construction ends, which marks the building as free for
    // the next one.
    EXPECT_EQ(sawmill->BuildTimerTarget(), 0.0f);
    EXPECT_EQ(ShownPanels(),
              (std::vector<std::string>{"UpgradeWindowMainUpgradePanel", "UpgradeWindowProductionPanel"}));
}

TEST_F(UpgradeWindowConstructionTest, AConstructionEndingWhileOpenRebuildsTheWindowForTheNewRank) {
    ShowSlot("sawmill_1");
    Step();
    Press("UpgradeWindowBuildPanel/OnBuildClick");
    ASSERT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildProgressPanel"});
    // The sawmill takes 5 s. After 4 s the progress panel must still be there, and 1.5 s more
    // brings the total to 5.5 s, just past the end.
    Simulate(4.0);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildProgressPanel"});
    Simulate(1.5);

    EXPECT_EQ(sawmill->Rank(), 1);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(ShownPanels(),
              (std::vector<std::string>{"UpgradeWindowMainUpgradePanel", "UpgradeWindowProductionPanel"}));
    EXPECT_TRUE(Visible("rankHolder"));
    EXPECT_EQ(TextOf("rankValue"), "Rank 1");
    EXPECT_TRUE(Visible("assignPanel"));
    // The new rank has two places for workers and nobody is assigned yet.
    EXPECT_EQ(TextOf("assignLabel"), "0/2");
}

// The progress panel is reused for each construction. It hides its fill when one ends, so it has
// to show it again for the next, which needs two constructions in one test.
TEST_F(UpgradeWindowConstructionTest, ALaterConstructionShowsItsProgressFillAgain) {
    UnderConstruction(5.0f, 1.0f);
    ShowSlot("sawmill_1");
    // One second was left, so 1.5 s of simulation is enough to finish rank 1.
    Simulate(1.5);
    ASSERT_EQ(sawmill->Rank(), 1);
    EXPECT_FALSE(Need("progressFill")->ActiveSelf()) << "the finished construction hid its fill";

    // Every level of rank 1 bought, so the next rank is offered and bought.
    sawmill->Upgrades().Add("speed", 5.0f);
    // Wood for the next rank, so that the button can be pressed after the step below.
    player->Wallet.Add("wood", 100.0f);
    ShowSlot("sawmill_1");
    ASSERT_EQ(ShownPanels(), (std::vector<std::string>{"UpgradeWindowNewRankPanel", "UpgradeWindowProductionPanel"}));
    Step();
    Press("UpgradeWindowNewRankPanel/OnBuildClick");
    // The sawmill keeps working at rank 1 while rank 2 goes up.
    ASSERT_EQ(ShownPanels(),
              (std::vector<std::string>{"UpgradeWindowBuildProgressPanel", "UpgradeWindowProductionPanel"}));
    EXPECT_TRUE(Visible("progressFill"));
    EXPECT_EQ(TextOf("progressLabel"), "Upgrading: 10s");
}

}  // namespace
}  // namespace cv::test
