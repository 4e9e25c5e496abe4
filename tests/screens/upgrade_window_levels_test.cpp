// Upgrade levels in the window: the main level bought by tap and by hold, its fill, the new
// rank offered once every upgrade has reached the rank's limit, and the top rank.
#include <gtest/gtest.h>

#include "shell/palette.h"
#include "upgrade_window_test_support.h"

namespace cv::test {
namespace {

// Runs the upgrade window over the shipped first village, with its sawmill raised to rank 1 before
// each test. A test sets levels and wood directly on the building and the wallet, then calls
// ShowSlot so that the window reads that state. Presses and holds go through the input system and
// are followed by checks on both the building and the window's labels. Frames are stepped by hand,
// so the hold test decides exactly how much time the button sees.
class UpgradeWindowLevelsTest : public UpgradeWindowWorld {
  protected:
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        Enter("village_1");
        OpenWindow();
        sawmill = BuildingAt("sawmill_1");
        sawmill->SetRank(1);
    }

    // Reads the level from the building itself, so a purchase is checked apart from what the label
    // says.
    int SpeedLevel() const { return BuildingHelper::GetUpgradeLevelIndex(*sawmill, *sawmill->Info(), "speed"); }
    float LevelFill() { return Need("levelFill")->GetComponent<Image>()->FillAmount(); }

    Building* sawmill = nullptr;
};

TEST_F(UpgradeWindowLevelsTest, TheMainLevelShowsItsPlaceWithinTheRank) {
    struct Case {
        int level;
        const char* label;
        float fill;  // rank 1 has the levels 0 to 5
        const char* price;
    };
    // The level in hand counts towards the fill, so level 0 already shows one part of six and
    // level 4 shows (4 + 1) / 6. The price is that of the next level.
    const Case cases[] = {{0, "Level 0", 1.0f / 6.0f, "wood 6"},
                          {2, "Level 2", 3.0f / 6.0f, "wood 10"},
                          {4, "Level 4", 5.0f / 6.0f, "wood 16"}};
    for (const Case& c : cases) {
        // Add takes a difference, not a level: going from level 2 to level 4 adds 4 - 2 = 2.
        sawmill->Upgrades().Add("speed", static_cast<float>(c.level) - sawmill->Upgrades().Get("speed"));
        ShowSlot("sawmill_1");
        EXPECT_EQ(TextOf("UpgradeWindowMainUpgradePanel/levelLabel"), c.label);
        EXPECT_NEAR(LevelFill(), c.fill, 1e-5f) << c.label;
        EXPECT_EQ(PriceOf("UpgradeWindowMainUpgradePanel/priceView"), std::vector<std::string>{c.price});
        EXPECT_EQ(Need("UpgradeWindowMainUpgradePanel/icon")->GetComponent<Image>()->Icon(), "speed");
    }
}

TEST_F(UpgradeWindowLevelsTest, TheUpgradeButtonGreysAndThePriceTurnsRedWithoutTheWood) {
    // Leaves 5 wood whatever the wallet began with, one short of the 6 that the first level costs.
    player->Wallet.Sub("wood", player->Wallet.Get("wood") - 5.0f);
    ShowSlot("sawmill_1");
    Step();
    EXPECT_FALSE(Button("OnUpgradeClick")->Interactable());
    const ResourcesView* price = Need("UpgradeWindowMainUpgradePanel/priceView")->GetComponent<ResourcesView>();
    EXPECT_EQ(price->Labels()[0]->GetColor(), palette::Terracotta);
    Press("OnUpgradeClick");
    EXPECT_EQ(SpeedLevel(), 0);

    // Now 5 + 1 = 6 wood, exactly the price: having just enough must do. ShowSlot is not called
    // again, so the open window has to refresh the button and the colour by itself.
    player->Wallet.Add("wood", 1.0f);
    Step();
    EXPECT_TRUE(Button("OnUpgradeClick")->Interactable());
    EXPECT_NE(price->Labels()[0]->GetColor(), palette::Terracotta);
    Press("OnUpgradeClick");
    EXPECT_EQ(SpeedLevel(), 1);
    EXPECT_EQ(player->Wallet.Get("wood"), 0.0f);
    EXPECT_EQ(TextOf("UpgradeWindowMainUpgradePanel/levelLabel"), "Level 1") << "the window rebuilt for the new level";
    EXPECT_EQ(PriceOf("UpgradeWindowMainUpgradePanel/priceView"), std::vector<std::string>{"wood 8"});
}

TEST_F(UpgradeWindowLevelsTest, HoldingTheButtonBuysAfterHalfASecondThenEveryTenth) {
    player->Wallet.Add("wood", 1000.0f);
    // Taken after the gift, so the final check compares the wood spent and does not depend on the
    // starting amount.
    const float wood = player->Wallet.Get("wood");
    ShowSlot("sawmill_1");
    Step();
    HoldDown("OnUpgradeClick");
    StepFor(0.45);
    EXPECT_EQ(SpeedLevel(), 0) << "nothing before half a second";
    StepFor(0.1);
    EXPECT_EQ(SpeedLevel(), 1);
    // The button has now been held for 0.45 + 0.1 + 0.22 = 0.77 s: purchases fall at about 0.5,
    // 0.6 and 0.7 s, and the next would come at 0.8 s.
    StepFor(0.22);
    EXPECT_EQ(SpeedLevel(), 3) << "then one every tenth of a second";
    Release();
    StepFor(0.5);
    EXPECT_EQ(SpeedLevel(), 3) << "letting go buys nothing more";
    EXPECT_EQ(player->Wallet.Get("wood"), wood - (6.0f + 8.0f + 10.0f));
}

TEST_F(UpgradeWindowLevelsTest, TheNewRankIsOfferedOnlyOnceTheRanksLevelsAreBought) {
    player->Wallet.Add("wood", 1000.0f);
    // Level 4 is one short of level 5, the last of rank 1, so a single press below crosses the
    // limit.
    sawmill->Upgrades().Add("speed", 4.0f);
    ShowSlot("sawmill_1");
    EXPECT_EQ(ShownPanels(),
              (std::vector<std::string>{"UpgradeWindowMainUpgradePanel", "UpgradeWindowProductionPanel"}));

    // The last level of rank 1: the main panel gives way to the new rank.
    Step();
    Press("OnUpgradeClick");
    EXPECT_EQ(SpeedLevel(), 5);
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"UpgradeWindowNewRankPanel", "UpgradeWindowProductionPanel"}));
    EXPECT_EQ(TextOf("rankFrom"), "Rank 1");
    EXPECT_EQ(TextOf("rankTo"), "Rank 2");
    EXPECT_EQ(PriceOf("UpgradeWindowNewRankPanel/priceView"), (std::vector<std::string>{"wood 25", "time 10"}));
    Step();
    EXPECT_TRUE(Button("UpgradeWindowNewRankPanel/OnBuildClick")->Interactable());
}

TEST_F(UpgradeWindowLevelsTest, ARankBehindAVillageLevelIsNotOffered) {
    // Rank 3 waits for village level 1; at rank 2 with its levels bought there is nothing to buy.
    sawmill->SetRank(2);
    sawmill->Upgrades().Add("speed", 8.0f);
    ShowSlot("sawmill_1");
    // Visible also fails when no such node exists, so a misspelt panel name cannot pass as a
    // hidden panel.
    EXPECT_FALSE(Visible("UpgradeWindowNewRankPanel"));
    EXPECT_FALSE(Visible("UpgradeWindowMainUpgradePanel"));
    EXPECT_TRUE(Visible("UpgradeWindowMaxRankPanel"));
    EXPECT_EQ(TextOf("maxTitle"), "Rank 3 comes later");
}

TEST_F(UpgradeWindowLevelsTest, TheTopRankShowsOnceTheFirstUpgradeCanGoNoFurther) {
    Building* statue = BuildingAt("statue_1");
    statue->SetRank(1);
    statue->Upgrades().Add("polish", 1.0f);
    ShowSlot("statue_1");
    EXPECT_TRUE(Visible("UpgradeWindowMainUpgradePanel"));
    EXPECT_FALSE(Visible("UpgradeWindowMaxRankPanel")) << "a level is still to buy";

    // Amounts add up: 1 + 1 brings the statue to level 2, where its upgrade ends.
    statue->Upgrades().Add("polish", 1.0f);
    ShowSlot("statue_1");
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"UpgradeWindowMaxRankPanel", "UpgradeWindowMultiplierPanel"}));
    EXPECT_EQ(TextOf("maxTitle"), "Top rank reached");
}

}  // namespace
}  // namespace cv::test
