/*
 * Runs the village screen from start to teardown. Start takes the player from the save, creates
 * the simulation, loads the layout, then initialises the windows, quests and timers; each step
 * uses what the earlier ones made, and a failed one sends the player to another scene. After that
 * the simulation is driven at three rates: every frame, every quarter second and every five
 * seconds. Earnings come back through a callback and go to the wallet or to the piggy bank window.
 * Moving to another location reloads the whole scene, so the state here belongs to a single
 * location.
 */
#include "village/location_view_controller.h"

#include <cmath>
#include <utility>

#include "common/format.h"
#include "common/log.h"
#include "economy/building_helper.h"
#include "economy/game_data.h"
#include "economy/location_controller.h"
#include "economy/player.h"
#include "economy/quests_controller.h"
#include "economy/tools.h"
#include "engine/platform/app.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/ui/text.h"
#include "persistence/save_controller.h"
#include "shell/analytics_controller.h"
#include "shell/scene_switcher.h"
#include "village/building_view_controller.h"
#include "village/camera_controller.h"
#include "village/location_layout_view.h"
#include "village/location_visual_controller.h"
#include "village/widgets/resource_view_bar.h"
#include "village/widgets/resources_canvas.h"
#include "village/widgets/units_indicator.h"
#include "village/windows/assign_window.h"
#include "village/windows/shop_window.h"
#include "village/windows/location_intro_view.h"
#include "village/windows/map_view_controller.h"
#include "village/windows/piggy_bank_view.h"
#include "village/windows/quest_view_bar.h"
#include "village/windows/upgrade_window.h"
#include "village/windows/x2_window_view.h"
#include "village/widgets/holdable_button.h"

namespace cv {
namespace {

// Touches the node only when its own active flag differs, which makes it cheap to call every frame
// as Update does. Null parts are ignored.
void SetShown(Component* component, bool shown) {
    if (component != nullptr && component->node()->ActiveSelf() != shown) component->node()->SetActive(shown);
}

}  // namespace

// Both are defined here because the header only forward-declares the types held by unique_ptr, and
// destroying those needs the full definitions.
LocationViewController::LocationViewController() = default;
LocationViewController::~LocationViewController() = default;

bool LocationViewController::IsCastle() const {
    return player != nullptr && player->CurrentLocationId == Player::CastleId;
}

void LocationViewController::Start() {
    // Stays false when the sequence gives up, which keeps Update idle until the other scene takes
    // over.
    started = StartSequence();
}

// Returns false once it has asked for another scene. Members set up to that point stay as they
// are, so OnDestroy must cope with a half-started screen.
bool LocationViewController::StartSequence() {
    saveController = SaveController::Instance();
    player = saveController != nullptr ? saveController->Player() : nullptr;
    if (player == nullptr || player->CurrentLocationId.empty()) {
        SceneSwitcher::Load("Initial", false);
        return false;
    }
    const std::string id = player->CurrentLocationId;
    if (AnalyticsController* analytics = AnalyticsController::Current()) analytics->SetProperty("player_location", id);

    if (parts.balance == nullptr) {
        Log::Error("LocationViewController: no game data");
        SceneSwitcher::Load("Error", false);
        return false;
    }
    // Hidden before the controller gets its earnings callback: that callback can open this window,
    // and hiding it later would close a fresh offer.
    if (parts.piggyBankView != nullptr) parts.piggyBankView->Hide();
    controller = std::make_unique<LocationController>(
        *parts.balance, id,
        [this](const ResourceList& resources, std::int64_t delta) { OnPiggyBankCalculated(resources, delta); },
        &awayReport);

    // The layout has to exist before the camera, the upgrade window and the quest bar are
    // initialised, as they all receive the visual controller.
    if (!LoadLayout(player->CurrentLocationId)) {
        Log::Error("No prefab for location " + player->CurrentLocationId + "!");
        SceneSwitcher::Load("Error", false);
        return false;
    }
    visualController->Init(
        controller.get(), [this] { OnGroundClick(); },
        [this](BuildingViewController* view) { OnBuildingClick(view); });
    if (parts.cameraController != nullptr) parts.cameraController->Init(visualController);

    if (parts.upgradeWindow != nullptr) {
        parts.upgradeWindow->SetVisualController(visualController);
        parts.upgradeWindow->Init();
    }
    if (parts.assignWindow != nullptr) parts.assignWindow->Init();
    if (parts.shopWindow != nullptr) parts.shopWindow->Init();

    // Quests exist only in the player's last location; elsewhere the pointer stays null and Update
    // skips the check.
    if (player->CurrentLocationIsLast()) questsController = std::make_unique<cv::QuestsController>(*parts.balance);
    // Hides itself without a quests controller (older villages, the castle).
    if (parts.questViewBar != nullptr) {
        parts.questViewBar->Init(parts.balance, questsController.get(), visualController, this);
    }

    // The handles are kept because the callbacks capture this screen and must be removed in
    // OnDestroy.
    locationChangedHandle = player->OnLocationChanged.Subscribe([this] { OnLocationChanged(); });
    if (App* app = App::Current()) focusHandle = app->OnFocus.Subscribe([this](bool focus) { OnFocus(focus); });

    Scheduler& scheduler = Scheduler::Main();
    // Clears repeats already registered under this owner, so the two below cannot run twice.
    scheduler.CancelAll(this);
    scheduler.Repeat(this, 0.0f, Update25Interval, [this] { Update25(); });
    scheduler.Repeat(this, 0.0f, Update5SecInterval, [this] { Update5Sec(); });

    SetUpButtons();

    // Looks for the throne among the slots. In a location without that slot the pointer stays
    // null, which also turns off the gold line in Update.
    Location* location = player->CurrentLocation();
    if (location != nullptr) {
        for (const auto& slot : location->Slots) {
            if (slot->Id == "castleThrone") {
                castle = slot->Building.get();
                break;
            }
        }
    }
    if (ResourcesCanvas* bars = ResourcesCanvas::Ensure(parts.balance)) bars->SetOffset(ResourcesOffset);
    if (parts.locationIntroView != nullptr) {
        parts.locationIntroView->Show(location, [this] { OnIntroHide(); });
    } else {
        // Without an intro nothing would call back later, so the piggy bank is made visible right
        // away.
        OnIntroHide();
    }
    if (parts.x2WindowView != nullptr) parts.x2WindowView->Hide();
    return true;
}

bool LocationViewController::LoadLayout(const std::string& id) {
    // Falls back to the screen's own node when no parent was wired. A missing camera controller
    // only means the sky colour is not applied.
    Node* parent = parts.layoutParent != nullptr ? parts.layoutParent : node();
    visualController = BuildLocationLayoutView(parent, id, parts.notificatorsCanvas,
                                               parts.cameraController != nullptr ? parts.cameraController->Camera() : nullptr);
    return visualController != nullptr;
}

// Sets the buttons once per start, from the player's progress and whether this is the castle. The
// player must already be known. The miner button is handled in Update instead.
void LocationViewController::SetUpButtons() {
    const bool inCastle = IsCastle();
    const SceneManager& scenes = SceneManager::Main();
    SetShown(parts.villageButton, inCastle);
    SetShown(parts.workersButton, !inCastle);
    // The shop's lots pay in village resources, which the castle has no use for.
    SetShown(parts.shopButton, !inCastle);
    // Shown only outside the castle and once it is opened.
    SetShown(parts.castleButton, player->IsCastleOpened && !inCastle);
    if (parts.castleButton != nullptr) parts.castleButton->SetInteractable(player->IsCastleOpened);
    // The expedition opens from here once its screen exists in this build.
    const bool lootShown = player->IsLootOpened && !inCastle && scenes.IsRegistered("Looting");
    SetShown(parts.lootButton, lootShown);
    if (parts.lootButton != nullptr) parts.lootButton->SetInteractable(player->IsLootOpened);
    SetShown(parts.unitsBar, !inCastle);
    if (parts.goldBar != nullptr) {
        parts.goldBar->Init(parts.balance, player);
        if (inCastle) {
            parts.goldBar->Show();
        } else {
            parts.goldBar->Hide();
        }
        SetShown(parts.goldBar, inCastle);
    }
}

void LocationViewController::Update(float dt) {
    if (!started) return;
    const bool inCastle = IsCastle();
    // Checked every frame, so a mine opened while the screen is up brings its button at once. It
    // also needs a registered "Miner" scene to go to.
    const bool mineShown = player->IsMineOpened && !inCastle && SceneManager::Main().IsRegistered("Miner");
    SetShown(parts.minerButton, mineShown);
    if (parts.minerButton != nullptr) parts.minerButton->SetInteractable(player->IsMineOpened);

    if (castle != nullptr && parts.goldBar != nullptr) {
        parts.goldBar->ShowInfo(Format("+{0}/day", CastleGoldPerDay()));
    }
    // The simulation steps before the quests are checked, so the quests see this frame's result.
    if (controller) controller->OnUpdate(dt);
    if (questsController) questsController->Check();
}

// Gives 0 outside the castle, where no throne was found. Otherwise it adds up the throne and the
// completed villages: a throne making 10 with completed villages making 5 and 7 gives 22, and an
// unfinished village adds nothing. Villages missing from the game data are skipped.
float LocationViewController::CastleGoldPerDay() const {
    if (castle == nullptr || castle->info == nullptr || player == nullptr || parts.balance == nullptr) return 0.0f;
    float production = BuildingHelper::GetVariableValue(*castle, *castle->info, "gold_production", 0.0f, true);
    for (const auto& location : player->Locations) {
        if (!location->IsCompleted) continue;
        if (const LocationInfo* info = parts.balance->FindLocation(location->Id)) {
            production += Tools::GetGoldPerDay(*player, *info, true);
        }
    }
    return production;
}

// Steps the simulation first, then refreshes the boost label. A timer that is missing, has no data
// or has run out shows "Boost!" and leaves the stored target time alone.
void LocationViewController::Update25() {
    if (controller) controller->OnUpdate25();
    if (player == nullptr) return;
    Timer* timer = player->GetTimer("ads_x2", false);
    if (timer == nullptr || timer->Info == nullptr || Tools::IsTimerCompleted(*player, *timer, true)) {
        if (parts.x2AdsButtonText != nullptr) parts.x2AdsButtonText->SetText("Boost!");
        return;
    }
    const float duration = Tools::GetDuration(*player, *timer, true);
    // Rounds up so the label does not reach zero while a fraction of a second is left. With a
    // duration of 7200 and 3534.5 elapsed, 3665.5 becomes 3666, shown as 01:01:06.
    const auto remaining = static_cast<std::int64_t>(std::ceil(duration - timer->Time));
    const std::int64_t hours = remaining / 3600;
    const std::int64_t minutes = (remaining - hours * 3600) / 60;
    // Whole hours and minutes are multiples of 60, so the remainder can be taken from the full
    // count.
    const std::int64_t seconds = remaining % 60;
    if (parts.x2AdsButtonText != nullptr) {
        parts.x2AdsButtonText->SetText(Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds));
    }
    // Stores the moment the boost ends, rewritten on each tick while it runs. Rounding up can put
    // it up to a second late.
    player->LastAdsX2TimerTarget = SaveController::GetTimestamp() + remaining;
}

bool LocationViewController::PiggyBankShown() const {
    return parts.piggyBankView != nullptr && parts.piggyBankView->IsShown();
}

// Skipped while the window is open, since a new calculation could call back and replace the offer
// on display. OnFocus keeps the same rule.
void LocationViewController::Update5Sec() {
    if (!PiggyBankShown() && controller) controller->ReCalculatePiggyBank();
}

void LocationViewController::OnFocus(bool hasFocus) {
    if (hasFocus && !PiggyBankShown() && controller) controller->ReCalculatePiggyBank();
}

void LocationViewController::OnPiggyBankCalculated(const ResourceList& resources, std::int64_t delta) {
    if (player == nullptr) return;
    // Short absences (and a screen without its window) pay straight into the wallet.
    if (delta < PiggyBankMinDelta || parts.piggyBankView == nullptr) {
        player->Wallet.Add(resources, "time");
        if (saveController != nullptr) saveController->Save();
        return;
    }
    parts.piggyBankView->Show(*parts.balance, &resources, player, delta, &awayReport);
}

// Loads the same scene again, so the layout, simulation and buttons are rebuilt for the new
// location.
void LocationViewController::OnLocationChanged() { SceneSwitcher::Load("Location", true); }

void LocationViewController::OnGroundClick() {
    if (parts.upgradeWindow != nullptr) parts.upgradeWindow->Hide();
    if (parts.assignWindow != nullptr) parts.assignWindow->Hide();
}

void LocationViewController::OnBuildingClick(BuildingViewController* view) {
    // A null view closes the upgrade window only; the assign window and the current selection
    // stay.
    if (view == nullptr) {
        if (parts.upgradeWindow != nullptr) parts.upgradeWindow->Hide();
        return;
    }
    if (parts.assignWindow != nullptr) parts.assignWindow->Hide();
    if (parts.upgradeWindow != nullptr) {
        parts.upgradeWindow->Show(parts.balance, player, view->SlotId(), view->Building(), view->BuildingInfo());
    }
    // Must come before Select, or it would clear the selection just made.
    if (visualController != nullptr) visualController->DeselectAll();
    view->Select();
}

void LocationViewController::OnLootClick() { SceneSwitcher::Load("Looting", true); }
void LocationViewController::OnVillageClick() {
    // Only moves the player. Loading the scene is left to OnLocationChanged, as it is for the
    // castle button.
    if (player != nullptr) player->GoToLastLocation(parts.balance);
}
void LocationViewController::OnCastleClick() {
    if (player != nullptr) player->GoToLocation(Player::CastleId, parts.balance);
}
void LocationViewController::OnAssignClick() {
    // Closed first so the two windows do not overlap; OnBuildingClick does the same the other way
    // round.
    if (parts.upgradeWindow != nullptr) parts.upgradeWindow->Hide();
    if (parts.assignWindow != nullptr) parts.assignWindow->Show(parts.balance, player);
}
void LocationViewController::OnMinerClick() { SceneSwitcher::Load("Miner", true); }
void LocationViewController::OnIntroHide() {
    // An offer may already have been opened during the start, behind the intro; this is where it
    // becomes visible.
    if (parts.piggyBankView != nullptr) parts.piggyBankView->SetVisible(true);
}

void LocationViewController::OnMapClick() {
    if (player != nullptr) MapViewController::Show(player, nullptr);
}

void LocationViewController::OnX2Click() {
    if (parts.x2WindowView != nullptr) parts.x2WindowView->Show(saveController);
}

void LocationViewController::OnShopClick() {
    // The castle check is needed although shopButton is hidden there, because the gem shop button
    // calls this handler too.
    if (parts.shopWindow != nullptr && !IsCastle()) parts.shopWindow->Show(true);
}

// Also runs after a failed start, hence the null checks. Repeats are cancelled first so that no
// tick reaches a controller being taken down.
void LocationViewController::OnDestroy() {
    Scheduler::Main().CancelAll(this);
    // An offer still open is taken at its base value, before the last save of the screen.
    if (parts.piggyBankView != nullptr) parts.piggyBankView->ClaimOnLeave();
    if (controller) controller->OnDestroy();
    // A handle of 0 means the subscription was never made.
    if (player != nullptr && locationChangedHandle != 0) player->OnLocationChanged.Unsubscribe(locationChangedHandle);
    if (App* app = App::Current(); app != nullptr && focusHandle != 0) app->OnFocus.Unsubscribe(focusHandle);
    // Saves last, so the claimed offer and anything the controller changed on its way out are
    // included.
    if (SaveController* save = SaveController::Instance()) save->Save();
}

}  // namespace cv
