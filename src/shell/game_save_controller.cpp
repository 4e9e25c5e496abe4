/*
 * Keeps a flag beside the SaveController singleton, so that callers can learn whether start-up has
 * made the controller without calling Instance(), which would load the save. GameSaveController
 * sets the flag, while a reset or a retry clears it.
 */
#include "shell/game_save_controller.h"

#include "common/log.h"
#include "economy/player.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"

namespace cv {

namespace {
bool started = false;
}  // namespace

bool GameSaveControllerStarted() {
    // Destruction overrules the flag, which stays set when the controller goes at quit.
    return started && !SaveController::IsDestroyed();
}

void ResetGameSaveController() {
    SaveController::ResetInstance();
    started = false;
}

SaveController* GameSaveController() {
    if (SaveController::IsDestroyed()) return nullptr;
    started = true;
    // CreateInstance hands back an existing controller unchanged.
    return SaveController::CreateInstance(std::make_unique<PrefsSaveConnector>(PrefsStore::Shared()),
                                          SaveController::DefaultUserId());
}

bool RetrySaveLoad() {
    if (SaveController::IsDestroyed()) return false;
    // Asked without making one: Instance() would load the save right now.
    if (started) {
        if (SaveController* current = SaveController::Instance(); current != nullptr && current->IsLoaded()) return false;
    }
    // The old controller goes before the store is read again, so the next one gets a new connector
    // over the reopened preferences.
    SaveController::ResetInstance();
    PrefsStore::Shared().Reopen();
    started = false;
    return true;
}

bool ReplaceLoadedPlayer() {
    SaveController* controller = SaveController::Instance();
    // Decoding nullopt, meaning no stored save, is what yields the new player.
    PlayerDecodeResult fresh = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    if (controller == nullptr || !fresh.Ok()) {
        Log::Warning("ErrorController: the loaded player could not be replaced; the next save may write it back.");
        return false;
    }
    controller->ReplacePlayer(std::move(fresh.Player));
    return true;
}

}  // namespace cv
