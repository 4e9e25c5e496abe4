// What the upgrade window's reading panels say: side upgrades, bonuses, production per minute,
// residents and the food they eat. Small game data made here holds the cases the shipped data
// does not.
#include <gtest/gtest.h>

#include "upgrade_window_test_support.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv::test {
namespace {

// A workshop with a main level and one side upgrade a case rewrites, next to a farm that the
// side upgrade may wait for.
class UpgradeWindowSideUpgradeTest : public UpgradeWindowWorld {
  protected:
    // The order matters: the records and slots are complete before EnterFixture creates the
    // village from them, and the window is built last for the same balance. References to the
    // records stay valid as more are added, because the balance holds each one through its own
    // pointer.
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        BuildingInfo& farm = fixture.AddBuilding("farm_9_1");
        farm.Ranks = {FixtureBalance::Rank(1), FixtureBalance::Rank(2)};
        workshop = &fixture.AddBuilding("workshop_9_1");
        workshop->Ranks = {FixtureBalance::Rank(1)};
        BuildingUpgradeInfo main;
        main.Id = "speed";
        main.IsMain = true;
        main.Variables = {"duration"};
        // Level 0 is where the upgrade starts and has no price; the 5 wood belongs to the step to
        // level 1.
        main.Levels = {FixtureBalance::Level(1, 6.0f), FixtureBalance::Level(1, 5.0f, "wood=5")};
        BuildingUpgradeInfo side;
        // The side upgrade gets no levels here; a test that reads its panel fills them in through
        // Side() first.
        side.Id = "tools";
        side.Variables = {"production"};
        workshop->Upgrades = {main, side};
        // The farm's slot starts at rank 0, so it is unbuilt and can hold the side upgrade back,
        // while the workshop already stands at rank 1.
        fixture.AddSlot("farm_9", farm);
        fixture.AddSlot("workshop_9", *workshop, 1);
        EnterFixture(fixture);
        OpenWindowFor(fixture.balance.get());
    }

    // Returns the live record inside the fixture, not a copy, so an edit made here shows at the
    // next ShowSlot. The index follows the order in which SetUp lists the upgrades.
    BuildingUpgradeInfo& Side() { return workshop->Upgrades[1]; }

    FixtureBalance fixture;
    BuildingInfo* workshop = nullptr;
};

TEST_F(UpgradeWindowSideUpgradeTest, ThePanelSaysWhatTheNextLevelChanges) {
    struct Case {
        const char* name;
        bool absolute;
        std::vector<float> values;  // the levels' first values; level 0 is the current one
        const char* text;
    };
    // Absolute values read as a difference, 15 - 10 = +5. Relative ones are factors read as their
    // distance from one: 1.1 is 10%, 1.25 is 25% and 0.9 is -10%. With a single level there is no
    // next one, so the text gives the current value.
    const Case cases[] = {
        {"absolute up", true, {10.0f, 15.0f}, "Increases production by <color=#58C867>+5</color>"},
        {"absolute down", true, {15.0f, 10.0f}, "Decreases production by <color=#58C867>-5</color>"},
        {"relative up", false, {1.1f, 1.25f}, "Increases production 10% -> <color=#58C867>25%</color>"},
        {"relative from one", false, {1.0f, 1.15f}, "Increases production 0% -> <color=#58C867>15%</color>"},
        {"relative down", false, {1.0f, 0.9f}, "Decreases production 0% -> <color=#58C867>-10%</color>"},
        {"absolute last", true, {15.0f}, "Current production is 15"},
        {"relative last", false, {1.25f}, "Current production is 25%"},
    };
    for (const Case& c : cases) {
        Side().AbsoluteValue = c.absolute;
        Side().Levels.clear();
        // Nothing is bought in this test, so the building stays at level 0 and the first value is
        // the current one in each case.
        for (float v : c.values) Side().Levels.push_back(FixtureBalance::Level(1, v, "wood=7"));
        ShowSlot("workshop_9");
        ASSERT_TRUE(Visible("UpgradeWindowUpgradePanel1")) << c.name;
        EXPECT_EQ(TextOf("UpgradeWindowUpgradePanel1/description"), c.text) << c.name;
        EXPECT_EQ(TextOf("UpgradeWindowUpgradePanel1/title"), "tools");
        EXPECT_EQ(Need("UpgradeWindowUpgradePanel1/icon")->GetComponent<Image>()->Icon(), "tools");
        // The upgrade and max holders exclude each other: a second value means a level is left to
        // buy.
        const bool hasNext = c.values.size() > 1;
        EXPECT_EQ(Visible("UpgradeWindowUpgradePanel1/upgradeHolder"), hasNext) << c.name;
        EXPECT_EQ(Visible("UpgradeWindowUpgradePanel1/maxHolder"), !hasNext) << c.name;
        EXPECT_FALSE(Visible("UpgradeWindowUpgradePanel1/dependsHolder")) << c.name;
    }
}

TEST_F(UpgradeWindowSideUpgradeTest, ASideUpgradeWaitingForAnotherBuildingSaysWhat) {
    struct Case {
        const char* path;
        const char* text;
    };
    // A path ending in "rank" asks for that rank of the building and names it in the text; a path
    // to the building alone names just the building, though both are parsed with the value 2.
    const Case cases[] = {{"this/farm_9/rank", "Requires rank#2 upgrade in farm_9"},
                          {"this/farm_9", "Requires farm_9"}};
    for (const Case& c : cases) {
        Side().AbsoluteValue = false;
        Side().Levels = {FixtureBalance::Level(1, 1.0f), FixtureBalance::Level(1, 1.2f)};
        Side().DependsOn = KeyValueList::Parse(std::string(c.path) + "=2");
        ShowSlot("workshop_9");
        EXPECT_TRUE(Visible("UpgradeWindowUpgradePanel1/dependsHolder")) << c.path;
        EXPECT_FALSE(Visible("UpgradeWindowUpgradePanel1/upgradeHolder")) << c.path;
        EXPECT_EQ(TextOf("UpgradeWindowUpgradePanel1/dependsLabel"), c.text);
    }

    // Once the farm stands at rank 2 the upgrade is for sale and the hold buys it.
    BuildingAt("farm_9")->SetRank(2);
    player->Wallet.Add("wood", 20.0f);
    // The last case's requirement, this/farm_9=2, is still in the record and the farm now meets
    // it. Showing the slot again makes the window judge it afresh.
    ShowSlot("workshop_9");
    EXPECT_TRUE(Visible("UpgradeWindowUpgradePanel1/upgradeHolder"));
    Step();
    // An assertion, because the purchase checked below cannot happen through a grey button.
    ASSERT_TRUE(Button("UpgradeWindowUpgradePanel1/OnUpgradeClick")->Interactable());
    Press("UpgradeWindowUpgradePanel1/OnUpgradeClick");
    EXPECT_EQ(BuildingHelper::GetUpgradeLevelIndex(*BuildingAt("workshop_9"), *workshop, "tools"), 1);
    // Level 1 has the factor 1.2, hence 20%, and as the last level it is described as current. The
    // press alone must refresh the text, without another ShowSlot.
    EXPECT_EQ(TextOf("UpgradeWindowUpgradePanel1/description"), "Current production is 20%");
}

TEST_F(UpgradeWindowSideUpgradeTest, TheMainUpgradeHasNoSidePanel) {
    ShowSlot("workshop_9");
    // Uses Find directly because the panel is meant to be absent; Need, and so Visible, would
    // report a missing node as a failure.
    ASSERT_EQ(window->node()->Find("UpgradeWindowUpgradePanel2"), nullptr)
        << "two upgrades at most in this data: one side panel";
    // The window is already built, so its first side panel exists. Moving the flag shows that the
    // panel follows IsMain and not the upgrade's place in the list.
    std::swap(workshop->Upgrades[0].IsMain, workshop->Upgrades[1].IsMain);  // the side one is now main
    ShowSlot("workshop_9");
    EXPECT_FALSE(Visible("UpgradeWindowUpgradePanel1"));
}

// A monument granting three bonuses, whose amounts come from its own variables.
class UpgradeWindowMultiplierTest : public UpgradeWindowWorld {
  protected:
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        BuildingInfo& monument = fixture.AddBuilding("statue_9_1");
        monument.LogicId = "MultiplierBuildingLogic";
        // The three lists run in parallel: the second bonus takes sawmill_*, production and b. A
        // source entry is the name of another variable here, so b leads to the factor 1.25.
        monument.Variables = KeyValueList::Parse(
            "target=*|sawmill_*|farm_*, variable=price|production|duration, source=a|b|c, a=0.8, b=1.25, c=0.75");
        // The slot is added without a rank, so the monument starts unbuilt and a test raises it
        // when it needs the bonuses.
        monument.Ranks = {FixtureBalance::Rank(1, "wood=5")};
        fixture.AddSlot("statue_9", monument);
        EnterFixture(fixture);
        OpenWindowFor(fixture.balance.get());
    }

    FixtureBalance fixture;
};

TEST_F(UpgradeWindowMultiplierTest, EachBonusSaysWhomItHelpsAndByHowMuch) {
    BuildingAt("statue_9")->SetRank(1);
    ShowSlot("statue_9");
    ASSERT_TRUE(Visible("UpgradeWindowMultiplierPanel"));
    struct Row {
        const char* target;
        const char* amount;
    };
    // Each amount is the gain to the player, so a factor below one still reads as a plus where
    // less is better: price 0.8 gives 1 - 0.8 = 20% and duration 0.75 gives 25%, while production
    // 1.25 gives 25% upwards.
    const Row rows[] = {{"The villages cost less", "+20%"},
                        {"The sawmills produce more resources", "+25%"},
                        {"The farms produce resource faster", "+25%"}};
    for (int i = 0; i < 3; ++i) {
        const std::string row = "UpgradeWindowMultiplierPanel/Row" + std::to_string(i);
        EXPECT_TRUE(Visible(row));
        EXPECT_EQ(TextOf(row + "/target"), rows[i].target);
        EXPECT_EQ(TextOf(row + "/amount"), rows[i].amount);
    }
    EXPECT_FALSE(Visible("UpgradeWindowMultiplierPanel/Row3")) << "rows past the list hide";
}

TEST_F(UpgradeWindowMultiplierTest, AnUnbuiltMonumentGrantsNothingYet) {
    ShowSlot("statue_9");
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"UpgradeWindowBuildPanel", "UpgradeWindowMultiplierPanel"}));
    // The factors are in the data from the start, yet at rank 0 the rows read zero instead of
    // promising 20% and 25%.
    EXPECT_EQ(TextOf("UpgradeWindowMultiplierPanel/Row0/amount"), "0%");
    EXPECT_EQ(TextOf("UpgradeWindowMultiplierPanel/Row1/amount"), "0%");
}

// The shipped first village: its sawmill, plank mill and first house.
class UpgradeWindowShippedTextsTest : public UpgradeWindowWorld {
  protected:
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        Enter("village_1");
        OpenWindow();
    }
};

TEST_F(UpgradeWindowShippedTextsTest, ABuildingShortOfWorkersShowsOnlyThatItIsShort) {
    Building* sawmill = BuildingAt("sawmill_1");
    // A rank but no SetWorkers call: the sawmill is built and stands without the one worker it
    // needs.
    sawmill->SetRank(1);
    ShowSlot("sawmill_1");
    EXPECT_TRUE(Visible("notEnoughBlock"));
    EXPECT_FALSE(Visible("spendBlock"));
    EXPECT_FALSE(Visible("arrowBlock"));
    EXPECT_FALSE(Visible("outcomeBlock"));
}

TEST_F(UpgradeWindowShippedTextsTest, ProductionReadsPerMinute) {
    struct Case {
        const char* slot;
        int workers;
        float timerTarget;  // 0: the behaviour has not set its cycle yet
        const char* spend;  // nullptr: no material
        const char* outcome;
    };
    // Sawmill: 2 wood per 6 s cycle; plank mill: 3 wood into 1 plank per 10 s.
    const Case cases[] = {
        {"sawmill_1", 1, 6.0f, nullptr, "+20/min"},
        {"sawmill_1", 2, 6.0f, nullptr, "+21/min"},  // a worker beyond the one needed adds 5 %
        {"sawmill_1", 1, 5.0f, nullptr, "+24/min"},  // the running cycle decides
        {"sawmill_1", 1, 0.0f, nullptr, "+20/min"},  // before the first cycle: the duration
        {"plankmill_1", 1, 10.0f, "-18/min", "+6/min"},
    };
    for (const Case& c : cases) {
        Building* building = BuildingAt(c.slot);
        building->SetRank(1);
        building->SetWorkers(c.workers);
        // Set by hand because the village simulation does not run here. A minute holds 60 / 6 = 10
        // cycles of 2 wood, so 20; a second worker makes it 20 * 1.05 = 21; a 5 s cycle gives 12 *
        // 2 = 24. Zero falls back to the 6 s duration and gives 20 again.
        building->TimerTarget = c.timerTarget;
        ShowSlot(c.slot);
        const std::string name = std::string(c.slot) + " " + std::to_string(c.workers);
        EXPECT_FALSE(Visible("notEnoughBlock")) << name;
        EXPECT_EQ(Visible("spendBlock"), c.spend != nullptr) << name;
        EXPECT_EQ(Visible("arrowBlock"), c.spend != nullptr) << name;
        // Without a material the spend block is hidden, so its text has no bearing on the case.
        if (c.spend != nullptr) {
            EXPECT_EQ(TextOf("spendValue"), c.spend) << name;
        }
        EXPECT_EQ(TextOf("outcomeValue"), c.outcome) << name;
    }
    // The window still shows the last case, the plank mill, so these icons depend on that case
    // staying at the end of the table.
    EXPECT_EQ(Need("spendIcon")->GetComponent<Image>()->Icon(), "wood");
    EXPECT_EQ(Need("outcomeIcon")->GetComponent<Image>()->Icon(), "plank");
}

TEST_F(UpgradeWindowShippedTextsTest, TheProductsBarsShowWhileThePanelIsOpen) {
    // The marks are static and outlive a test, so they are cleared before the window sets its own.
    VisibleResourceHelper::Reset();
    Building* mill = BuildingAt("plankmill_1");
    mill->SetRank(1);
    mill->SetWorkers(1);
    ShowSlot("plankmill_1");
    Step();
    EXPECT_TRUE(VisibleResourceHelper::IsVisible("plank"));
    EXPECT_TRUE(VisibleResourceHelper::IsVisible("wood"));
    // No frame runs between Hide and the checks: closing the window has to drop both marks at
    // once.
    window->Hide();
    EXPECT_FALSE(VisibleResourceHelper::IsVisible("plank"));
    EXPECT_FALSE(VisibleResourceHelper::IsVisible("wood"));
}

TEST_F(UpgradeWindowShippedTextsTest, TheFirstHouseFeedsItsCatsForFree) {
    // The house is taken as the shipped village has it, at rank 1, which is why a new rank is
    // offered and not a first build.
    ShowSlot("house_1");
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"UpgradeWindowNewRankPanel", "UpgradeWindowPeoplePanel",
                                                       "UpgradeWindowFeedingPanel"}));
    EXPECT_EQ(TextOf("perWorker"), "0/min");
    EXPECT_EQ(TextOf("perBuilding"), "0/min");
    EXPECT_EQ(TextOf("perLocation"), "0/min");
    EXPECT_EQ(Need("foodIcon")->GetComponent<Image>()->Icon(), "wheat");
}

TEST_F(UpgradeWindowShippedTextsTest, ResidentsFillTheSeatsTheRankAllows) {
    // Counts the seats shown and the seats taken. An active icon is a seat and its first child
    // marks a resident; inactive icons are spares that the panel keeps for larger houses and are
    // skipped.
    auto seats = [this] {
        int shown = 0, filled = 0;
        Node* icons = Need("UpgradeWindowPeoplePanel/icons");
        for (int i = 0; i < icons->ChildCount(); ++i) {
            Node* person = icons->GetChild(i);
            if (!person->ActiveSelf()) continue;
            ++shown;
            filled += person->GetChild(0)->ActiveSelf() ? 1 : 0;
        }
        return std::pair<int, int>{shown, filled};
    };
    Building* house = BuildingAt("house_1");
    ShowSlot("house_1");
    EXPECT_EQ(seats(), (std::pair<int, int>{2, 2})) << "rank 1 holds its two";

    house->SetRank(2);  // rank 2 allows up to 4; none bought yet
    ShowSlot("house_1");
    EXPECT_EQ(seats(), (std::pair<int, int>{4, 2}));
    // One level bought adds one resident to the two the house starts with, so three of the four
    // seats are filled.
    house->Upgrades().Add("workers", 1.0f);
    ShowSlot("house_1");
    EXPECT_EQ(seats(), (std::pair<int, int>{4, 3}));
}

// Houses of a later kind in a grown village, one of them without a "workers" upgrade.
class UpgradeWindowFeedingTest : public UpgradeWindowWorld {
  protected:
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        BuildingInfo& cottage = fixture.AddBuilding("house_9_1");
        cottage.LogicId = "HouseBuildingLogic";
        // Neither house record gets an upgrade, so the number of residents comes from the workers
        // variable alone.
        cottage.Variables = KeyValueList::Parse("resource=wheat, workers=3");
        cottage.Ranks = {FixtureBalance::Rank(1)};
        // The first village's own kind of house, here in a grown village.
        BuildingInfo& first = fixture.AddBuilding("house_1_1");
        first.Variables = KeyValueList::Parse("resource=wheat, workers=2");
        first.Ranks = {FixtureBalance::Rank(1)};
        // Two slots share the cottage record, but each has its own building, so one can be emptied
        // later without touching the other.
        fixture.AddSlot("house_9", cottage, 1);
        fixture.AddSlot("house_10", cottage, 1);
        fixture.AddSlot("house_11", first, 1);
        EnterFixture(fixture);
        // The level belongs to the player's village, which is there to change only after
        // EnterFixture.
        player->CurrentLocation()->Level = 2;
        OpenWindowFor(fixture.balance.get());
    }

    FixtureBalance fixture;
};

TEST_F(UpgradeWindowFeedingTest, AWorkerEatsTwoPerVillageLevelAfterTheFirst) {
    ShowSlot("house_9");
    EXPECT_EQ(TextOf("perWorker"), "6/min");
    EXPECT_EQ(TextOf("perBuilding"), "18/min");
    // The total is (3 + 3 + 2) * 6 = 48: seen from a cottage, the residents of house_11 count at
    // the same rate as the others.
    EXPECT_EQ(TextOf("perLocation"), "48/min") << "three cats in each of two houses, two in the third";

    // Taking away the three residents of house_10 leaves (3 + 2) * 6 = 30.
    BuildingAt("house_10")->SetRank(0);  // an unbuilt house holds nobody
    ShowSlot("house_9");
    EXPECT_EQ(TextOf("perLocation"), "30/min");

    // The village is the same as a moment ago, but the zero follows the kind of house being shown,
    // even for the village total.
    ShowSlot("house_11");
    EXPECT_EQ(TextOf("perWorker"), "0/min") << "the first house kind feeds for free wherever it stands";
    EXPECT_EQ(TextOf("perBuilding"), "0/min");
    EXPECT_EQ(TextOf("perLocation"), "0/min");
}

TEST_F(UpgradeWindowFeedingTest, WithoutAWorkersUpgradeEverySeatIsAResident) {
    ShowSlot("house_9");
    Node* icons = Need("UpgradeWindowPeoplePanel/icons");
    int shown = 0, filled = 0;
    for (int i = 0; i < icons->ChildCount(); ++i) {
        // Spare icons stay in the panel while inactive, so counting the children alone would give
        // too many seats.
        if (!icons->GetChild(i)->ActiveSelf()) continue;
        ++shown;
        filled += icons->GetChild(i)->GetChild(0)->ActiveSelf() ? 1 : 0;
    }
    // The cottage has no level to buy, so its workers=3 sets both the seats and the residents, and
    // none is left empty.
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(filled, 3);
}

}  // namespace
}  // namespace cv::test
