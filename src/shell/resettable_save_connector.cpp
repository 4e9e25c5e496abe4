/*
 * Wraps another save connector and keeps a copy of the controller's update callback, so that a
 * brand-new player can be pushed into the running controller later. The free functions below
 * create that controller with this wrapper, remember that it was asked for, and replace its
 * player.
 */
#include "shell/resettable_save_connector.h"

#include "common/log.h"
#include "economy/player.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"

namespace cv {

ResettableSaveConnector::ResettableSaveConnector(std::unique_ptr<SaveConnector> inner)
    : inner(std::move(inner)) {}

bool ResettableSaveConnector::Init(const std::string& userId, OnUpdated handler) {
    // Copied before the handler is moved into the inner connector; the other way round the copy
    // could be empty.
    onUpdated = handler;
    return inner->Init(userId, std::move(handler));
}

bool ResettableSaveConnector::Save(const Player& player) {
    return inner->Save(player);
}

bool ResettableSaveConnector::DeliverNewPlayer() {
    if (!onUpdated) return false;
    // Passing no stored save makes the decoder produce a new player instead of reading one.
    PlayerDecodeResult fresh = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    if (!fresh.Ok()) return false;
    onUpdated(std::move(fresh.Player));
    return true;
}

namespace {
bool started = false;
}  // namespace

bool GameSaveControllerStarted() {
    return started && !SaveController::IsDestroyed();
}

void ResetGameSaveController() {
    SaveController::ResetInstance();
    started = false;
}

SaveController* GameSaveController() {
    if (SaveController::IsDestroyed()) return nullptr;
    // Set before creation, so code that runs during it already sees the controller as started.
    started = true;
    // CreateInstance hands back an existing controller unchanged.
    return SaveController::CreateInstance(
        std::make_unique<ResettableSaveConnector>(std::make_unique<PrefsSaveConnector>(PrefsStore::Shared())),
        SaveController::DefaultUserId());
}

bool ReplaceLoadedPlayer() {
    SaveController* controller = SaveController::Instance();
    // The cast gives null for a controller built over some other connector, which then ends in the
    // warning.
    auto* connector =
        controller != nullptr ? dynamic_cast<ResettableSaveConnector*>(&controller->Connector()) : nullptr;
    if (connector == nullptr || !connector->DeliverNewPlayer()) {
        Log::Warning(
            "ErrorController: the loaded player could not be replaced; the next save may write it back.");
        return false;
    }
    return true;
}

}  // namespace cv
