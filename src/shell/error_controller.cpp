/*
 * Wipes the stored data, swaps the player held in memory and then schedules a reload of scene 0; a
 * failed wipe is logged and the remaining steps still run. The village lookup asks for the save
 * controller only once start-up has made it.
 */
#include "shell/error_controller.h"

#include "common/log.h"
#include "economy/player.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "localisation/localizator.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"
#include "persistence/save_recovery.h"
#include "shell/game_save_controller.h"

namespace cv {

void ErrorController::Clear() {
    const RecoveryResult wiped = StartOver(PrefsStore::Shared());
    if (!wiped.Ok) Log::Error("ErrorController: the stored data could not be deleted: " + wiped.Message);
    ReplaceLoadedPlayer();
    // The language choice is gone with the rest: the screens show the device's language now, not
    // at the next start.
    if (Localizator::IsStarted()) Localizator::LocalizatorSetDefault();
    Scheduler& scheduler = Scheduler::Main();
    // A second call within the 0.5 s drops the pending reload and starts the wait again.
    scheduler.CancelAll(this);
    scheduler.Delay(this, RestartDelay, [] { SceneManager::Main().LoadScene(0); });
}

std::optional<ErrorController::Village> ErrorController::LoadedVillage() {
    SaveController* save = GameSaveControllerStarted() ? SaveController::Instance() : nullptr;
    const Player* player = save != nullptr ? save->Player() : nullptr;
    if (player == nullptr || player->CurrentLocationId.empty()) return std::nullopt;
    const std::string& id = player->CurrentLocationId;
    const Location* village = player->GetLocation(id);
    // An id without a translation is shown as it is, and a location the player does not hold
    // counts as level 0.
    return Village{Localizator::IsLocalizable(id) ? Localizator::Get(id) : id, village != nullptr ? village->Level : 0};
}

}  // namespace cv
