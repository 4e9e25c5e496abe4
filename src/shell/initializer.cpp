#include "shell/initializer.h"

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "engine/platform/app.h"
#include "engine/scene/scene_manager.h"
#include "localisation/localizator.h"
#include "persistence/save_recovery.h"
#include "engine/time/time.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "shell/analytics_controller.h"
#include "shell/game_save_controller.h"
#include "shell/scene_switcher.h"
#include "shell/game_scenes.h"
#include "shell/save_error_card.h"
#include "shell/save_status_notice.h"
#include "shell/startup_view.h"

namespace cv {
namespace {

std::function<void()>& QuitHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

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
        if (saveController == nullptr) return true;
        // A connector that already knows why it cannot deliver is not waited for.
        return saveController->IsLoaded() || saveController->Problem().has_value() ||
               Time::realtimeSinceStartup - noted > SaveWaitLimit;
    }};
    Player* player =
        saveController != nullptr && saveController->IsLoaded() ? saveController->Player() : nullptr;
    if (player == nullptr) {
        // The card needs nothing from the advertising service.
        Log::Error(ErrorLoadSave);
        SetStage(Stage::SaveError);
        co_return;
    }
    SetStage(Stage::WaitingForAds);
    co_await WaitUntil{[this] { return isSdkInitialized; }};
    if (saveController->Player() != player) co_return;  // another start-up took over
    FixCurrentLocation(*player, balance);
    // The timers live for the whole run from here on: they bind the loaded player's timers and
    // catch up with the time the game was closed before the first village frame.
    if (balance != nullptr) TimerController::Create(*balance);
    // From here on a save that fails says so on every screen, until one succeeds again.
    SaveStatusNotice::Ensure();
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
            ShowSaveError();
            break;
    }
}

void Initializer::ShowSaveError() {
    StartupView* shown = view.Get();
    if (shown == nullptr) return;
    SaveProblem problem;
    if (saveController != nullptr) {
        if (const auto known = saveController->Problem()) problem = *known;
    }
    if (problem.Detail.empty()) problem.Detail = "the save did not arrive within 10 seconds";
    if (problem.File.empty()) problem.File = PrefsStore::Shared().File();
    const std::vector<SaveBackup> backups = PrefsStore::Shared().Backups();
    shown->ShowSaveError(problem, backups.empty() ? std::nullopt : std::optional<SaveBackup>(backups.front()));
    if (SaveErrorCard* card = shown->Card(); card != nullptr && cardHandle == 0) {
        Ref<Initializer> self(this);
        cardHandle = card->OnAction.Subscribe([self](SaveErrorCard::Action action) {
            if (Initializer* i = self.Get()) i->OnCardAction(static_cast<int>(action));
        });
    }
}

void Initializer::OnCardAction(int chosen) {
    PrefsStore& prefs = PrefsStore::Shared();
    switch (static_cast<SaveErrorCard::Action>(chosen)) {
        case SaveErrorCard::Action::RestoreBackup: {
            const std::vector<SaveBackup> backups = prefs.Backups();
            if (backups.empty()) break;
            const RecoveryResult restored = RestoreBackup(prefs, backups.front().Id);
            if (!restored.Ok) Log::Error("The backup was not restored: " + restored.Message);
            StartAgain();
            break;
        }
        case SaveErrorCard::Action::TryAgain:
            StartAgain();
            break;
        case SaveErrorCard::Action::StartOver: {
            const RecoveryResult fresh = StartOver(prefs);
            if (!fresh.Ok) Log::Error("The game could not start over: " + fresh.Message);
            // The language choice went with the rest: the screens follow the device again now.
            if (Localizator::IsStarted()) Localizator::LocalizatorSetDefault();
            StartAgain();
            break;
        }
        case SaveErrorCard::Action::Quit:
            if (QuitHandler()) {
                QuitHandler()();
            } else if (App* app = App::Current()) {
                app->RequestQuit();
            }
            break;
    }
}

void Initializer::StartAgain() {
    // A fresh look at the save file and a new save controller, then the start-up from the top.
    RetrySaveLoad();
    SceneManager::Main().LoadScene(InitialSceneName);
}

void Initializer::SetQuitHandler(std::function<void()> handler) {
    QuitHandler() = std::move(handler);
}

void Initializer::FixCurrentLocation(Player& player, const Balance* balance) {
    if (player.CurrentLocationId.empty() && balance != nullptr && !balance->Locations.empty()) {
        player.CurrentLocationId = balance->Locations.front()->Id;
    }
    if (player.CurrentLocationIsCastle()) player.GoToLastLocation(balance);
}


}  // namespace cv
