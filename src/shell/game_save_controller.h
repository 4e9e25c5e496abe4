#pragma once
// The game's own handle on the save controller: start-up makes it, the frame hooks and the
// developer tools only use it once start-up has, and the error screen's reset swaps its player.
namespace cv {

class SaveController;

// The save controller of the game (created on the first call with the local connector over the
// shared preferences, or the one that already exists). None once it was destroyed.
SaveController* GameSaveController();

// Whether GameSaveController has made (or found) the controller in this run: the frame hooks
// leave the save controller alone until start-up has made it.
bool GameSaveControllerStarted();
// Tests: forget the controller (SaveController::ResetInstance) and the flag above.
void ResetGameSaveController();

// After the save could not be loaded: reads the preferences file again from scratch and forgets
// the save controller, so the next GameSaveController() loads anew (the start-up's "try
// again"). False, doing nothing, while a controller holds a loaded player.
bool RetrySaveLoad();

// Gives the running save controller a brand-new player (fresh id and starting purse) so the
// player just wiped from storage is not written back by the next save. False (with a warning)
// when there is no controller.
bool ReplaceLoadedPlayer();

}  // namespace cv
