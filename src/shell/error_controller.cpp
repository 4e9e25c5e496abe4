#include "shell/error_controller.h"

#include "common/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "persistence/prefs_store.h"
#include "shell/game_save_controller.h"

namespace cv {

void ErrorController::Clear() {
    PrefsStore& prefs = PrefsStore::Shared();
    prefs.DeleteAll();
    if (!prefs.Save()) Log::Error("ErrorController: the stored data could not be deleted: " + prefs.Error());
    ReplaceLoadedPlayer();
    Scheduler& scheduler = Scheduler::Main();
    scheduler.CancelAll(this);
    scheduler.Delay(this, RestartDelay, [] { SceneManager::Main().LoadScene(0); });
}

}  // namespace cv
