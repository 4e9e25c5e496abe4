// The upgrade window as a sheet: it grows with its panels but never past 60 % of the screen,
// scrolling what does not fit; the workers row hands over to the assign window; the cross and
// every named part are where scripts look for them.
#include <gtest/gtest.h>

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "upgrade_window_test_support.h"
#include "village/windows/assign_window.h"
#include "village/windows/assign_window_builder.h"

namespace cv::test {
namespace {

// Compares heights measured after layout: the sheet against the canvas, and the visible part of
// the panel list against the height its content asks for. When the content is taller than the
// view, the list scrolls.
class UpgradeWindowLayoutTest : public UpgradeWindowWorld {
  protected:
    float SheetHeight() { return Need("sheet")->GetRectTransform()->Height(); }
    float ScreenHeight() { return canvas->GetRectTransform()->Height(); }
    float ViewHeight() { return Need("panelsScroll")->GetRectTransform()->Height(); }
    // Axis 1 is the vertical one. This is the height the panels would like to have, not the height
    // they are given, so it can exceed ViewHeight.
    float ContentHeight() { return LayoutUtility::GetPreferredSize(Need("panelsParent")->GetRectTransform(), 1); }
};

TEST_F(UpgradeWindowLayoutTest, TheSheetFitsItsPanelsAndScrollsWhenTheyAreTaller) {
    // A building that shows nearly every panel: levels, a side upgrade, bonuses, residents,
    // production and food.
    FixtureBalance fixture;
    BuildingInfo& info = fixture.AddBuilding("tavern_9_1");
    info.LogicId = "MultiplierBuildingLogic";
    info.WorkerRequired = 1;
    // Resource, production and workers feed the production panel, while target, variable and
    // source each hold two entries split by | to give the building bonuses to list.
    info.Variables = KeyValueList::Parse(
        "resource=wheat, production=2, duration=6, workers=4, target=*|sawmill_*, variable=price|production, "
        "source=a|b, a=0.9, b=1.1");
    info.Ranks = {FixtureBalance::Rank(1, "", 2), FixtureBalance::Rank(2, "wood=10", 3)};
    BuildingUpgradeInfo main;
    main.Id = "speed";
    main.IsMain = true;
    main.Variables = {"duration"};
    // The main upgrade's levels hold the duration itself, starting at the 6 given in the
    // variables. The side upgrade below works with relative values, 1.0 then 1.2, and so turns
    // AbsoluteValue off.
    main.Levels = {FixtureBalance::Level(1, 6.0f), FixtureBalance::Level(1, 5.0f, "wood=5")};
    BuildingUpgradeInfo side;
    side.Id = "tools";
    side.AbsoluteValue = false;
    side.Variables = {"production"};
    side.Levels = {FixtureBalance::Level(1, 1.0f), FixtureBalance::Level(1, 1.2f, "wood=8")};
    info.Upgrades = {main, side};
    fixture.AddSlot("tavern_9", info, 1);
    EnterFixture(fixture);
    BuildingAt("tavern_9")->SetWorkers(1);
    OpenWindowFor(fixture.balance.get());

    ShowSlot("tavern_9");
    Step();
    // Guards the test's premise: with only a few panels the content could fit and the checks below
    // would say nothing about the limit.
    ASSERT_GE(ShownPanels().size(), 6u);
    // The half unit allows for rounding in the layout.
    EXPECT_LE(SheetHeight(), 0.6f * ScreenHeight() + 0.5f);
    EXPECT_LT(ViewHeight(), ContentHeight()) << "the rest scrolls";
    EXPECT_NE(Need("panelsScroll")->GetComponent<ScrollRect>(), nullptr);
}

TEST_F(UpgradeWindowLayoutTest, AShortWindowIsOnlyAsTallAsItNeeds) {
    Enter("village_1");
    OpenWindow();
    ShowSlot("sawmill_1");
    Step();
    // Equal heights mean that nothing is cut off and there is nothing to scroll.
    EXPECT_NEAR(ViewHeight(), ContentHeight(), 0.5f);
    EXPECT_LT(SheetHeight(), 0.4f * ScreenHeight());
}

TEST_F(UpgradeWindowLayoutTest, TheWorkersRowOpensTheAssignWindowInstead) {
    Enter("village_1");
    AssignWindow* assign = nullptr;
    // Builds the scene itself and not through OpenWindow, because the upgrade window must know the
    // assign window. The callback writes to the local assign by reference, so it may only run
    // while this test is still running.
    SceneManager::Main().Register(SceneName, [this, &assign](Scene& scene) {
        canvas = ui::MakeCanvas(scene, "Canvas");
        assign = BuildAssignWindow(canvas, 6);
        window = BuildUpgradeWindow(canvas, balance);
        window->SetAssignWindow(assign);
    });
    SceneManager::Main().LoadScene(SceneName);
    SceneManager::Main().LoadPendingNow();
    // Set by hand, since this test does not go through OpenWindow.
    shownBalance = balance;
    assign->Init();
    Step();

    // An unbuilt sawmill has no workers row, so it needs a rank before it can take a worker and
    // show 1/2.
    BuildingAt("sawmill_1")->SetRank(1);
    BuildingAt("sawmill_1")->SetWorkers(1);
    ShowSlot("sawmill_1");
    EXPECT_EQ(TextOf("assignLabel"), "1/2");
    Step();
    Press("OnAssignClick");
    EXPECT_FALSE(window->IsShown());
    // Handing over clears the remembered building just as Hide does, so the window is closed and
    // not merely covered.
    EXPECT_EQ(window->Building(), nullptr);
    EXPECT_TRUE(assign->IsShown());
}

TEST_F(UpgradeWindowLayoutTest, TheCrossClosesTheWindow) {
    Enter("village_1");
    OpenWindow();
    ShowSlot("house_1");
    // Gives the entrance time to finish before the cross is pressed.
    StepFor(0.5);
    Press("OnCloseClick");
    EXPECT_FALSE(window->IsShown());
}

// No slot is shown here: the panels exist from the moment the window is built, and showing a
// building only switches them on or off. Their order in the tree is therefore the order on the
// sheet.
TEST_F(UpgradeWindowLayoutTest, ThePanelsComeInTheirOrder) {
    Enter("village_1");
    OpenWindow();
    std::vector<std::string> names;
    Node* parent = Need("panelsParent");
    for (int i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->GetChild(i)->Name());
    // The number of side upgrade panels depends on the balance the window is built for. A building
    // with a second side upgrade in the game data would lengthen this list.
    EXPECT_EQ(names, (std::vector<std::string>{"UpgradeWindowBuildPanel", "UpgradeWindowBuildProgressPanel",
                                               "UpgradeWindowNewRankPanel", "UpgradeWindowMaxRankPanel",
                                               "UpgradeWindowMainUpgradePanel", "UpgradeWindowUpgradePanel1",
                                               "UpgradeWindowMultiplierPanel", "UpgradeWindowPeoplePanel",
                                               "UpgradeWindowProductionPanel", "UpgradeWindowFeedingPanel"}))
        << "the shipped data has buildings with one side upgrade at most";
    EXPECT_EQ(window->node()->Name(), "upgradeWindow");
    EXPECT_FALSE(window->IsShown()) << "built hidden";
}

}  // namespace
}  // namespace cv::test
