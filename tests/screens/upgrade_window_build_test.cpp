// The upgrade window of a building that is not built yet: the header, the build panel with its
// price and button, the free-builder rule, and the list of buildings that must stand first.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/scene/node.h"
#include "localisation/localizator.h"
#include "upgrade_window_test_support.h"
#include "village/building_view_controller.h"
#include "village/camera_controller.h"
#include "village/location_visual_controller.h"
#include "village/widgets/effect_on_enable.h"

namespace cv::test {
namespace {

// Tests on the shipped village, where sawmill_1 starts unbuilt and house_1 already stands at rank
// 1. The expected prices and times, such as 10 wood and 5 s for the sawmill, come from the game
// data, so a change there changes these numbers.
class UpgradeWindowBuildTest : public UpgradeWindowWorld {
  protected:
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        Enter("village_1");
        OpenWindow();
    }
};

// With no building required first, the panel shows its price and button (buildHolder) and hides
// the list of requirements (dependsHolder). The two are alternatives, and the requirement tests
// below check the opposite case.
TEST_F(UpgradeWindowBuildTest, AnUnbuiltBuildingShowsTheBuildPanelAndNoRankOrWorkers) {
    ShowSlot("sawmill_1");
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(window->Building(), BuildingAt("sawmill_1"));
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildPanel"});
    EXPECT_FALSE(Visible("rankHolder"));
    EXPECT_FALSE(Visible("assignPanel"));
    EXPECT_EQ(TextOf("titleValue"), Localizator::Get("sawmill"));
    EXPECT_EQ(TextOf("descValue"), Localizator::Get("sawmill_desc"));
    EXPECT_EQ(Need("icon")->GetComponent<Image>()->Icon(), "sawmill");
    EXPECT_EQ(PriceOf("UpgradeWindowBuildPanel/priceView"), (std::vector<std::string>{"wood 10", "time 5"}));
    EXPECT_TRUE(Visible("UpgradeWindowBuildPanel/buildHolder"));
    EXPECT_FALSE(Visible("UpgradeWindowBuildPanel/dependsHolder"));
}

TEST_F(UpgradeWindowBuildTest, TheBuildButtonIsPressableOnlyWithThePrice) {
    ShowSlot("sawmill_1");
    // Taking away everything but 9 leaves 9 wood whatever the village starts with: from 50, for
    // example, 41 would be taken.
    player->Wallet.Sub("wood", player->Wallet.Get("wood") - 9.0f);  // one short
    Step();
    EXPECT_FALSE(Button("UpgradeWindowBuildPanel/OnBuildClick")->Interactable());
    Press("UpgradeWindowBuildPanel/OnBuildClick");
    // A timer target of 0 means that no construction has been started, so it shows that the press
    // had no effect.
    EXPECT_EQ(BuildingAt("sawmill_1")->BuildTimerTarget(), 0.0f) << "a greyed button buys nothing";

    player->Wallet.Add("wood", 1.0f);
    Step();
    EXPECT_TRUE(Button("UpgradeWindowBuildPanel/OnBuildClick")->Interactable());
}

// One press takes the wood, turns the time in the price into the timer target, and swaps the build
// panel for the progress panel. ShowSlot is not called again, so the swap has to come from the
// window itself.
TEST_F(UpgradeWindowBuildTest, BuildingStartsTheConstructionAndTheWindowRebuildsIntoItsProgress) {
    ShowSlot("sawmill_1");
    const float wood = player->Wallet.Get("wood");
    ASSERT_GE(wood, 10.0f) << "the village starts with enough wood for its sawmill";
    // Lets the button catch up with the wallet, since a press on a button that is not interactable
    // does nothing.
    Step();
    Press("UpgradeWindowBuildPanel/OnBuildClick");

    Building* sawmill = BuildingAt("sawmill_1");
    EXPECT_EQ(player->Wallet.Get("wood"), wood - 10.0f);
    EXPECT_EQ(sawmill->BuildTimerTarget(), 5.0f);
    EXPECT_EQ(sawmill->Rank(), 0) << "the rank comes when the construction ends";
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildProgressPanel"});
    // No simulation time has passed since the press, so the full 5 s are still shown.
    EXPECT_EQ(TextOf("progressLabel"), "Building: 5s");
}

TEST_F(UpgradeWindowBuildTest, WithoutAFreeBuilderNothingIsBuilt) {
    // Every builder is busy on another construction already under way.
    int busy = 0;
    // Occupies the first MaxBuilders slots other than the sawmill's. A building counts as under
    // construction while its timer has a target it has not reached, here 1 of 60 s. Setting the
    // timers directly leaves the wallet alone.
    for (const auto& slot : player->CurrentLocation()->Slots) {
        if (slot->Id == "sawmill_1" || busy == Player::MaxBuilders) continue;
        slot->Building->SetBuildTimerTarget(60.0f);
        slot->Building->BuildTimerValue = 1.0f;
        ++busy;
    }
    // If the village had too few other slots, a builder would stay free and the checks below would
    // fail for the wrong reason, so the test stops here.
    ASSERT_EQ(busy, Player::MaxBuilders);
    ShowSlot("sawmill_1");
    const float wood = player->Wallet.Get("wood");
    Step();
    EXPECT_TRUE(Button("UpgradeWindowBuildPanel/OnBuildClick")->Interactable()) << "the button tests only the price";
    // The button is lit because the wood is there, so the refusal has to happen when the press is
    // handled. It must come before payment: neither the timer nor the wood may change.
    Press("UpgradeWindowBuildPanel/OnBuildClick");
    EXPECT_EQ(BuildingAt("sawmill_1")->BuildTimerTarget(), 0.0f);
    EXPECT_EQ(player->Wallet.Get("wood"), wood);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildPanel"});
}

TEST_F(UpgradeWindowBuildTest, ABuiltHouseShowsItsRankAndHidesTheBuildPanel) {
    ShowSlot("house_1");
    EXPECT_TRUE(Visible("rankHolder"));
    EXPECT_EQ(TextOf("rankValue"), "Rank 1");
    EXPECT_FALSE(Visible("UpgradeWindowBuildPanel"));
    EXPECT_FALSE(Visible("assignPanel")) << "a house takes no workers";
}

// The entrance belongs to a change of building, not to each call of ShowSlot. Hide clears the
// remembered building, so a later change notice finds nothing to show.
TEST_F(UpgradeWindowBuildTest, ShowingAnotherBuildingReplaysTheEntranceAndHideForgetsIt) {
    ShowSlot("sawmill_1");
    // The first entrance must be over before the same building is shown again, or IsPlaying would
    // still be true from the first time and prove nothing.
    StepFor(1.0);
    ShowSlot("sawmill_1");
    EXPECT_FALSE(window->node()->Find("sheetMover")->GetComponent<EffectOnEnable>()->IsPlaying())
        << "the same building again does not come in again";
    ShowSlot("house_1");
    EXPECT_TRUE(window->node()->Find("sheetMover")->GetComponent<EffectOnEnable>()->IsPlaying());
    EXPECT_EQ(window->Building(), BuildingAt("house_1"));

    window->Hide();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->Building(), nullptr);
    window->OnPanelChange(nullptr);
    EXPECT_FALSE(window->IsShown()) << "a change notice does not reopen a closed window";
}

// A bakery whose first upgrade needs the farm at rank 2, in a village with a camera and views.
class UpgradeWindowRequirementTest : public UpgradeWindowWorld {
  protected:
    // The farm gets two ranks so that the required rank 2 can be reached. The requirement sits on
    // the bakery's main upgrade and names the slot, farm_9, not the building farm_9_1. The data is
    // completed before the village is entered, and the window is opened last, on the same balance.
    void SetUp() override {
        UpgradeWindowWorld::SetUp();
        BuildingInfo& farm = fixture.AddBuilding("farm_9_1");
        farm.Ranks = {FixtureBalance::Rank(1, "wood=5"), FixtureBalance::Rank(2, "wood=5")};
        BuildingInfo& bakery = fixture.AddBuilding("bakery_9_1");
        bakery.Ranks = {FixtureBalance::Rank(1, "wood=10, time=20")};
        BuildingUpgradeInfo ovens;
        ovens.Id = "ovens";
        ovens.IsMain = true;
        ovens.DependsOn = KeyValueList::Parse("this/farm_9/rank=2");
        ovens.Levels = {FixtureBalance::Level(1, 1.0f)};
        bakery.Upgrades = {ovens};
        fixture.AddSlot("farm_9", farm);
        fixture.AddSlot("bakery_9", bakery);
        EnterFixture(fixture);
        OpenWindowFor(fixture.balance.get());
    }

    // A member and not a local of SetUp, because the window is given a plain pointer to its
    // balance and the tests use it after SetUp has returned.
    FixtureBalance fixture;
};

TEST_F(UpgradeWindowRequirementTest, ARequiredBuildingIsListedInsteadOfThePrice) {
    ShowSlot("bakery_9");
    EXPECT_TRUE(Visible("UpgradeWindowBuildPanel/dependsHolder"));
    EXPECT_FALSE(Visible("UpgradeWindowBuildPanel/buildHolder"));
    Node* holder = Need("UpgradeWindowBuildPanel/dependsHolder");
    std::vector<Node*> rows;
    // The rows are gathered by name because Find gives back a single node and the holder may have
    // other children too.
    for (int i = 0; i < holder->ChildCount(); ++i) {
        if (holder->GetChild(i)->Name() == "UpgradeWindowBuildRequirement") rows.push_back(holder->GetChild(i));
    }
    // Two rows are needed to show that the spare one is hidden. Rows without a requirement stay in
    // the tree, inactive.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->ActiveSelf());
    EXPECT_FALSE(rows[1]->ActiveSelf()) << "one requirement, one row";
    EXPECT_EQ(rows[0]->Find("icon")->GetComponent<Image>()->Icon(), "farm");
    EXPECT_EQ(rows[0]->Find("idLabel")->GetComponent<Text>()->GetText(), Localizator::Get("farm"));
    EXPECT_EQ(rows[0]->Find("levelLabel")->GetComponent<Text>()->GetText(), "2");
    EXPECT_TRUE(rows[0]->Find("levelHolder")->ActiveSelf());

    // Sets the rank directly, without a construction, then shows the slot again so that the window
    // is rebuilt with the requirement met and the price in place of the list.
    BuildingAt("farm_9")->SetRank(2);
    ShowSlot("bakery_9");
    EXPECT_FALSE(Visible("UpgradeWindowBuildPanel/dependsHolder"));
    EXPECT_TRUE(Visible("UpgradeWindowBuildPanel/buildHolder"));
    EXPECT_EQ(PriceOf("UpgradeWindowBuildPanel/priceView"), (std::vector<std::string>{"wood 10", "time 20"}));
}

// The farm is put at rank 2 first, otherwise the window would list the requirement and show no
// price. The displayed price, the button's test and the amount taken must all use the same
// multiplied value.
TEST_F(UpgradeWindowRequirementTest, TheBuildPriceIsWhatTheBuildingWillCost) {
    BuildingAt("farm_9")->SetRank(2);
    Multipliers::Multiplier cheaper;
    // The target names the building id, bakery_9_1, and not its slot. The value 0.5 turns 10 wood
    // into 5 and leaves the 20 time as it is.
    cheaper.Target = "bakery_9_1/price";
    cheaper.Source = "test";
    cheaper.Value = 0.5f;
    player->Multipliers.SetMultiplier(cheaper, false);
    // Leaves exactly 5 wood, enough for the halved price but not for the listed 10, so a button
    // that tested the unmultiplied price would stay grey.
    player->Wallet.Sub("wood", player->Wallet.Get("wood") - 5.0f);
    ShowSlot("bakery_9");
    EXPECT_EQ(PriceOf("UpgradeWindowBuildPanel/priceView"), (std::vector<std::string>{"wood 5", "time 20"}))
        << "the price multiplier halves the wood, never the time";
    Step();
    ASSERT_TRUE(Button("UpgradeWindowBuildPanel/OnBuildClick")->Interactable()) << "5 wood pay for it";
    Press("UpgradeWindowBuildPanel/OnBuildClick");
    EXPECT_EQ(player->Wallet.Get("wood"), 0.0f);
    EXPECT_EQ(BuildingAt("bakery_9")->BuildTimerTarget(), 20.0f);
}

// Pressing a requirement must do two things: switch the window to the farm and move the camera to
// the farm's view. The fixture's scene gets its camera and views here.
TEST_F(UpgradeWindowRequirementTest, TappingARequirementGoesToThatBuilding) {
    // A camera and a layout with one view per slot, the farm's well away from the middle.
    Scene* scene = SceneManager::Main().ActiveScene();
    Node* cameraNode = scene->CreateNode("Camera");
    cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraNode->AddComponent<Camera>();
    auto* cameraController = cameraNode->AddComponent<CameraController>();
    cameraController->SetCamera(camera);
    Node* layout = scene->CreateNode("Layout");
    auto* visual = layout->AddComponent<LocationVisualController>();
    Node* farmView = layout->CreateChild("farm_9");
    farmView->AddComponent<BuildingViewController>()->SetSlotId("farm_9");
    // The bakery's view stays at the origin, below the camera's start at x = 0, so a camera that
    // ends near x = 6 can only have gone to the farm.
    farmView->SetLocalPosition({6.0f, 0.0f, 0.0f});
    layout->CreateChild("bakery_9")->AddComponent<BuildingViewController>()->SetSlotId("bakery_9");
    // The slot views are already in the layout when Init runs, and the window is given the
    // controller before the requirement is pressed, as it has to find the farm's view through it.
    visual->Init(controller.get(), {}, {});
    window->SetVisualController(visual);
    Step();

    ShowSlot("bakery_9");
    Press("UpgradeWindowBuildRequirement/Center");
    EXPECT_EQ(window->Building(), BuildingAt("farm_9"));
    EXPECT_EQ(window->SlotId(), "farm_9");
    // The farm is itself unbuilt and has no requirement, so its window opens on the build panel.
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"UpgradeWindowBuildPanel"}) << "the farm's own window";
    // The camera glides and does not jump, so it is given 1.2 s to arrive, and the check allows
    // 0.05 for the remainder.
    StepFor(1.2);
    EXPECT_NEAR(cameraNode->Position().x, 6.0f, 0.05f) << "the camera went to the farm";
}

}  // namespace
}  // namespace cv::test
