// The village screen on the node tree: its start in a village and in the castle, the buttons by
// the player's unlocks, the castle's gold line, the boost label, taps and drags on buildings and
// ground, away earnings, leaving, and the failure paths.
#include <gtest/gtest.h>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/tools.h"
#include "engine/ui/text.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resource_view_bar.h"
#include "engine/input/input_system.h"
#include "location_screen_support.h"
#include "village/camera_controller.h"
#include "village/layout/rank_piece.h"
#include "village/windows/assign_window.h"
#include "village/windows/upgrade_window.h"

namespace cv::test {
namespace {

using LocationScreenTest = LocationScreen;

// Opens the real village screen on the shipped data and checks it from outside, through node
// names, window states and the player's own data. A test first sets up the player, then calls
// Open, which loads the scene and steps frames until the camera has settled, and then taps, drags
// or calls the screen's handlers. Tests that need buildings or a completed village beforehand call
// Enter, change the state through the fixture's controller, and drop that controller before Open,
// since the screen brings its own. Waits of 0.6 s after a tap let the camera's glide end.
TEST_F(LocationScreenTest, VillageStartBindsEveryViewAndShowsTheVillageButtons) {
    Open("village_1");
    ASSERT_EQ(ActiveSceneName(), "Location");
    LocationViewController* screen = ViewController();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Controller(), nullptr);
    EXPECT_NE(screen->QuestsController(), nullptr) << "the newest village tracks its quests";

    // Goes by the slots of the balance rather than by the views found, so a slot the layout forgot
    // fails here instead of being passed over.
    for (const LocationSlotInfo& slot : balance->FindLocation("village_1")->Slots) {
        BuildingViewController* view = View(slot.Id);
        ASSERT_NE(view, nullptr) << slot.Id << " has a view in the layout";
        EXPECT_EQ(view->Building(), BuildingAt(slot.Id)) << slot.Id;
        EXPECT_EQ(view->BuildingInfo(), slot.BuildingInfo) << slot.Id;
    }
    EXPECT_TRUE(Shown("workersButton"));
    EXPECT_TRUE(Shown("unitsBar"));
    EXPECT_FALSE(Shown("villageButton"));
    EXPECT_FALSE(Shown("castleButton")) << "the castle is not open yet";
    EXPECT_FALSE(Shown("lootButton"));
    EXPECT_FALSE(Shown("minerButton"));
    EXPECT_FALSE(Shown("goldBar"));
}

TEST_F(LocationScreenTest, CastleShowsOnlyTheVillageButtonAndTheGoldLine) {
    // With all three features unlocked, a button that is hidden below is hidden because of the
    // castle and not for want of an unlock.
    player->IsCastleOpened = player->IsLootOpened = player->IsMineOpened = true;
    // Two completed villages, one of them unknown to the game data: it adds nothing.
    Enter("village_1");
    player->CurrentLocation()->IsCompleted = true;
    auto stray = std::make_unique<Location>();
    stray->Id = "village_gone";
    stray->IsCompleted = true;
    player->Locations.push_back(std::move(stray));
    // The player keeps the village made by Enter; only the fixture's controller goes, before the
    // screen opens with its own.
    controller.reset();
    Open("castle");

    EXPECT_TRUE(Shown("villageButton"));
    for (const char* hidden : {"workersButton", "castleButton", "lootButton", "minerButton", "unitsBar"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    EXPECT_TRUE(Shown("goldBar"));
    LocationViewController* screen = ViewController();
    ASSERT_NE(screen->Castle(), nullptr) << "the castle's throne";
    EXPECT_EQ(screen->QuestsController(), nullptr) << "no quests in the castle";
    // The throne's own production plus the daily gold of village_1, the one completed village the
    // balance knows. The stray village has no term here, so counting it by mistake would break the
    // equality.
    const float expected =
        BuildingHelper::GetVariableValue(*screen->Castle(), *screen->Castle()->info, "gold_production", 0.0f, true) +
        Tools::GetGoldPerDay(*player, *balance->FindLocation("village_1"), true);
    EXPECT_FLOAT_EQ(screen->CastleGoldPerDay(), expected);
    EXPECT_GT(expected, 0.0f);
    // Lets the bar refresh its text from the screen's value before it is read.
    Step();
    Text* line = Named("goldBar")->GetComponent<ResourceViewBar>()->PerPeriodValue();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), Format("+{0}/day", expected));
}

TEST_F(LocationScreenTest, OpenedFeaturesShowTheirButtonsInAVillage) {
    // Only the castle is unlocked, and the player stands in a village, so the button back to the
    // village must stay hidden.
    player->IsCastleOpened = true;
    Open("village_1");
    EXPECT_TRUE(Shown("castleButton"));
    EXPECT_TRUE(Named("castleButton")->GetComponent<HoldableButton>()->IsInteractable());
    EXPECT_FALSE(Shown("villageButton"));
}

TEST_F(LocationScreenTest, BoostLabelCountsDownAndStampsTheBoostEnd) {
    Open("village_1");
    LocationViewController* screen = ViewController();
    Text* label = screen->Wiring().x2AdsButtonText;
    ASSERT_NE(label, nullptr);
    // Called by hand here and after the changes to the timer below, so the label is refreshed
    // without waiting for frames to pass.
    screen->Update25();
    EXPECT_EQ(label->GetText(), "Boost!") << "no boost timer";

    Timer* timer = player->GetTimer("ads_x2", true);
    // The timer needs its entry from the balance, which holds the base duration; the assertion
    // below stops the test if the balance has no such entry.
    for (const auto& info : balance->Timers) {
        if (info->Id == "ads_x2") timer->Info = info;
    }
    ASSERT_NE(timer->Info, nullptr);
    timer->DurationScale = 2.0f;  // 7200 s in all
    // Time counts the seconds already run, so what is left is 7200 - Time.
    timer->Time = 7200.0f - 3725.2f;  // 1 h 2 min 5.2 s left
    screen->Update25();
    EXPECT_EQ(label->GetText(), "01:02:06") << "seconds round up";
    // The stamp uses the same rounded-up seconds as the label: 3600 + 2 * 60 + 6 = 3726, added to
    // the current timestamp.
    EXPECT_EQ(player->LastAdsX2TimerTarget, SaveController::GetTimestamp() + 3726);

    // Time has reached the full length, so nothing is left and the label returns to its idle text
    // instead of a row of zeros.
    timer->Time = 7200.0f;
    screen->Update25();
    EXPECT_EQ(label->GetText(), "Boost!") << "a finished boost";
}

TEST_F(LocationScreenTest, TappingABuildingOpensItsWindowAndTheGroundClosesIt) {
    Open("village_1");
    LocationViewController* screen = ViewController();
    UpgradeWindow* upgrade = screen->Wiring().upgradeWindow;
    BuildingViewController* sawmill = View("sawmill_1");
    ASSERT_NE(sawmill, nullptr);
    TapView(sawmill);
    EXPECT_TRUE(upgrade->IsShown());
    EXPECT_EQ(upgrade->Building(), BuildingAt("sawmill_1"));
    // Read straight after the tap, while the glide still holds the camera; a longer wait before
    // this line would miss it.
    EXPECT_FALSE(CameraController::Instance()->CanMove()) << "the camera glides to the building";
    StepFor(0.6);
    EXPECT_TRUE(CameraController::Instance()->CanMove());

    // The ground closes both windows.
    screen->OnAssignClick();
    ASSERT_TRUE(screen->Wiring().assignWindow->IsShown());
    screen->OnGroundClick();
    EXPECT_FALSE(upgrade->IsShown());
    EXPECT_FALSE(screen->Wiring().assignWindow->IsShown());
}

TEST_F(LocationScreenTest, ADragOnABuildingClosesTheUpgradeWindowOnlyAndOpensNothing) {
    Open("village_1");
    LocationViewController* screen = ViewController();
    BuildingViewController* sawmill = View("sawmill_1");
    TapView(sawmill);
    // The camera cannot be dragged until the glide has ended, and the check on its position below
    // needs it to move.
    StepFor(0.6);
    ASSERT_TRUE(screen->Wiring().upgradeWindow->IsShown());
    // Shown directly and not through the screen's own handler, so that both windows are open when
    // the drag begins.
    screen->Wiring().assignWindow->Show(balance, player);
    ASSERT_TRUE(screen->Wiring().assignWindow->IsShown());

    const Vec3 cameraBefore = Camera::Main()->node()->Position();
    const Vec2 from = WindowPointOfView(sawmill);
    InputSystem& input = InputSystem::Main();
    input.PointerDown(0, from);
    Step();
    // Ten moves of 12 pixels, a frame apart, make 120 pixels in all, and the finger is then lifted
    // at the last point reached. Spreading them over frames lets the input system see a drag
    // instead of one jump.
    for (int i = 1; i <= 10; ++i) {
        input.PointerMove(0, from + Vec2{12.0f * i, 0.0f});
        Step();
    }
    input.PointerUp(0, from + Vec2{120.0f, 0.0f});
    Step();
    EXPECT_FALSE(screen->Wiring().upgradeWindow->IsShown()) << "the drag closed the upgrade window";
    EXPECT_TRUE(screen->Wiring().assignWindow->IsShown()) << "but left the assign window open";
    EXPECT_LT(Camera::Main()->node()->Position().x, cameraBefore.x) << "dragging right moves the view left";
    EXPECT_FALSE(sawmill->IsDragging());
}

TEST_F(LocationScreenTest, BuildingsInTheUpperHalfOfTheVillageTakeTapsBeforeTheGround) {
    Open("village_1");
    BuildingViewController* plankmill = View("plankmill_1");
    ASSERT_NE(plankmill, nullptr);
    ASSERT_GT(plankmill->node()->Position().y, 0.0f) << "the case: a building whose depth is positive";
    // Brings the building to the middle first, so that the tap point worked out from the camera
    // lies inside the window.
    ViewController()->VisualController()->Center(plankmill->node(), 0.0f);
    Step();
    TapView(plankmill);
    EXPECT_TRUE(ViewController()->Wiring().upgradeWindow->IsShown());
    EXPECT_EQ(ViewController()->Wiring().upgradeWindow->Building(), BuildingAt("plankmill_1"));
}

TEST_F(LocationScreenTest, TappingABuildingsInfoPanelOpensThatBuilding) {
    // The sawmill must be built and staffed before the screen opens, because its panel is expected
    // to be up already when the scene has settled.
    Enter("village_1");
    BuildingAt("sawmill_1")->SetRank(1);
    BuildingAt("sawmill_1")->SetWorkers(1);
    controller.reset();
    Open("village_1");
    Node* panel = Named("NotificatorsCanvas")->Find("sawmill_1");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ActiveInHierarchy()) << "a working sawmill shows its panel";
    // The card's top edge, well above the building's own tap area.
    Node* card = panel->Find("Content");
    ASSERT_NE(card, nullptr);
    const Rect rect = card->GetRectTransform()->GetScreenRect();
    // Screen y grows upwards, so y + h is the card's top edge and 6 less is just inside it.
    // ScreenToWindow turns the point into the window pixels that the input system takes.
    const Vec2 at = Screen::ScreenToWindow({rect.Center().x, rect.y + rect.h - 6.0f});
    // Press and release arrive with no frame between them, unlike in TapView, so this also covers
    // a tap that begins and ends within one frame.
    InputSystem::Main().PointerDown(0, at);
    InputSystem::Main().PointerUp(0, at);
    Step();
    UpgradeWindow* upgrade = ViewController()->Wiring().upgradeWindow;
    EXPECT_TRUE(upgrade->IsShown());
    EXPECT_EQ(upgrade->Building(), BuildingAt("sawmill_1"));
}

TEST_F(LocationScreenTest, CenteringOnAnUnknownSlotDoesNothing) {
    Open("village_1");
    LocationViewController* screen = ViewController();
    const Vec3 before = Camera::Main()->node()->Position();
    screen->VisualController()->Center("no_such_slot");
    // As long as a glide to a building is given elsewhere, so a movement started by mistake would
    // have shifted the camera by now.
    StepFor(0.6);
    EXPECT_EQ(Camera::Main()->node()->Position(), before);
    EXPECT_FALSE(screen->Wiring().upgradeWindow->IsShown());
}

TEST_F(LocationScreenTest, AConstructionPieceHidesWhenNothingIsBeingBuilt) {
    Open("village_1");
    BuildingViewController* sawmill = View("sawmill_1");
    ASSERT_NE(sawmill, nullptr);
    Building* building = sawmill->Building();
    ASSERT_EQ(building->rank, 0);
    // Guards the loop: if the layout had no construction piece, the expectations inside would
    // never run and the test would pass without checking a thing.
    bool sawPiece = false;
    for (BuildingRankViewController* piece : sawmill->BuildingRankViews()) {
        if (!piece->OnlyWhileBuild()) continue;
        sawPiece = true;
        EXPECT_FALSE(piece->node()->ActiveSelf()) << piece->node()->Name() << " shows with no construction";
    }
    EXPECT_TRUE(sawPiece) << "the sawmill's layout has a construction piece";

    // Puts the construction 1 s into a target of 30 s, so that it is running and does not finish
    // during the single step below.
    building->SetBuildTimerTarget(30.0f);
    building->BuildTimerValue = 1.0f;
    Step();
    for (BuildingRankViewController* piece : sawmill->BuildingRankViews()) {
        // A running construction does not show a piece by itself; its rank condition still
        // decides. The building is still at rank 0, so the expected flag is the condition's answer
        // for 0 and not simply true.
        if (piece->OnlyWhileBuild()) EXPECT_EQ(piece->node()->ActiveSelf(), piece->GetState(0)) << piece->node()->Name();
    }
}

TEST_F(LocationScreenTest, AShortAbsencePaysAtOnceAndLeavingStampsTheTime) {
    Enter("village_1");
    Location* village = player->CurrentLocation();
    Building* sawmill = BuildingAt("sawmill_1");
    sawmill->SetRank(1);
    sawmill->SetWorkers(1);
    // Leaving through the controller stamps LastSaveTime, which is read just below as the start of
    // the absence. The village belongs to the player, so the pointer to it stays good after the
    // controller is gone.
    controller->OnDestroy();
    controller.reset();
    const std::int64_t left = village->LastSaveTime;
    const float woodBefore = player->Wallet.Get("wood");
    // Moves the clock 45 s on and holds it there, so the time of leaving can later be compared
    // exactly.
    SaveController::SetClock([] { return FixedClock + 45; });
    // The short settle keeps the sawing done on screen small beside the 45 s spent away.
    Open("village_1", 0.1);
    EXPECT_GT(player->Wallet.Get("wood"), woodBefore) << "45 s of sawing, paid without a window";

    // Loading another scene tears down the village screen, and that is what stamps and saves the
    // time.
    SceneManager::Main().LoadScene("Error");
    SceneManager::Main().LoadPendingNow();
    Step();
    EXPECT_EQ(village->LastSaveTime, left + 45) << "leaving stamps the leave time";
    // Looks at the stored text and not only at the object in memory, so a stamp that was set but
    // not written fails.
    const std::optional<std::string> saved = StoredText();
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find(std::to_string(left + 45)), std::string::npos) << "and saves it";
}

TEST_F(LocationScreenTest, ALocationWithoutALayoutGoesToTheErrorScreen) {
    Enter("village_1");
    controller.reset();
    // A layout folder with none of the shipped layouts.
    Assets::SetDataDir(folder);
    Open("village_1", 0.1);
    EXPECT_TRUE(Logged("No prefab for location village_1!"));
    // The change to the error screen does not have to happen in the frame that logs the message,
    // so it is given a second.
    StepFor(1.0);
    EXPECT_EQ(ActiveSceneName(), "Error");
}

TEST_F(LocationScreenTest, AnEmptyLocationIdGoesBackToTheStartUp) {
    // Enter is not called first, so the player has been in no location when the screen opens.
    Open("", 0.1);
    StepFor(0.5);
    EXPECT_EQ(ActiveSceneName(), "Initial");
}

}  // namespace
}  // namespace cv::test
