#pragma once
// The game's save connector: the local preferences connector, plus a way to hand the save
// controller a brand-new player later (its connector callback accepts later deliveries). The
// error screen's reset uses it so that the player it just wiped from storage is not written
// back by the next save.
#include <memory>
#include <string>

#include "persistence/save_connector.h"

namespace cv {

class PrefsStore;
class SaveController;

class ResettableSaveConnector : public SaveConnector {
  public:
    explicit ResettableSaveConnector(std::unique_ptr<SaveConnector> inner);

    bool Init(const std::string& userId, OnUpdated onUpdated) override;
    bool Save(const Player& player) override;

    // Hands the controller a new player (fresh id and starting purse) without storing it; the
    // next save stores it. False when the controller was never connected.
    bool DeliverNewPlayer();

  private:
    std::unique_ptr<SaveConnector> inner;
    OnUpdated onUpdated;
};

// The save controller of the game: created (on first call) with a ResettableSaveConnector over
// the shared preferences, or the one that already exists.
SaveController* GameSaveController();

// Whether GameSaveController has made (or found) the controller in this run: the frame hooks
// leave the save controller alone until start-up has made it.
bool GameSaveControllerStarted();
// Tests: forget the controller (SaveController::ResetInstance) and the flag above.
void ResetGameSaveController();

// Gives the running save controller a new player, when it was made by GameSaveController.
// False (with a warning) otherwise.
bool ReplaceLoadedPlayer();

}  // namespace cv
