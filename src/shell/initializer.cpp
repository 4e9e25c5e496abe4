#include "shell/initializer.h"

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "engine/platform/app.h"
#include "engine/time/time.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "shell/analytics_controller.h"
#include "shell/game_save_controller.h"
#include "shell/scene_switcher.h"
#include "shell/startup_view.h"

namespace cv {

void Initializer::Start() {
    if (App* app = App::Current()) app->SetTargetFrameRate(TargetFrameRate);
    if (balance != nullptr) GameContext::SetBalance(balance);

    saveController = GameSaveController();
    // The analytics bridge counts this session once the advertising service is ready.
    AnalyticsController::Instance();

    ads = AdsController::Instance();
    if (ads != nullptr) {
        // A service that is already up (a second start-up in this run) answers at once.
        initialisedHandle = ads->SubscribeInitialised([this] { isSdkInitialized = true; });
    }
    RoutineRunner::Main().Start(this, StartupSequence());
}

void Initializer::OnDestroy() {
    // The controller may have been replaced (tests); only its own subscription is ours.
    if (ads != nullptr && AdsController::Current() == ads) ads->UnsubscribeInitialised(initialisedHandle);
    ads = nullptr;
}

Routine Initializer::StartupSequence() {
    const double noted = Time::realtimeSinceStartup;
    SetStage(Stage::WaitingForSave);
    co_await WaitUntil{[this, noted] {
        return (saveController != nullptr && saveController->IsLoaded()) ||
               Time::realtimeSinceStartup - noted > SaveWaitLimit;
    }};
    SetStage(Stage::WaitingForAds);
    co_await WaitUntil{[this] { return isSdkInitialized; }};

    Player* player =
        saveController != nullptr && saveController->IsLoaded() ? saveController->Player() : nullptr;
    if (player == nullptr) {
        Log::Error(ErrorLoadSave);
        SetStage(Stage::SaveError);
        co_return;
    }
    FixCurrentLocation(*player, balance);
    // The timers live for the whole run from here on: they bind the loaded player's timers and
    // catch up with the time the game was closed before the first village frame.
    if (balance != nullptr) TimerController::Create(*balance);
    SetStage(Stage::Opening);
    SceneSwitcher::Load(gameScene, true);
}

void Initializer::SetStage(Stage value) {
    stage = value;
    StartupView* shown = view.Get();
    if (shown == nullptr) return;
    switch (value) {
        case Stage::NotStarted:
        case Stage::WaitingForSave:
            shown->ShowProgress("startup_opening", "Opening your village…");
            break;
        case Stage::WaitingForAds:
            shown->ShowProgress("startup_waking", "Waking up the cats…");
            break;
        case Stage::Opening:
            shown->ShowProgress("startup_go", "Here we go!");
            break;
        case Stage::SaveError:
            shown->ShowSaveError(PrefsStore::Shared().File().string(), PrefsSaveConnector::PlayerKey);
            break;
    }
}

void Initializer::FixCurrentLocation(Player& player, const Balance* balance) {
    if (player.CurrentLocationId.empty() && balance != nullptr && !balance->Locations.empty()) {
        player.CurrentLocationId = balance->Locations.front()->Id;
    }
    if (player.CurrentLocationIsCastle()) player.GoToLastLocation(balance);
}


}  // namespace cv
