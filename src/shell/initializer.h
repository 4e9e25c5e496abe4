#pragma once
// The start-up, on the first scene ("Initial"). When the scene starts it sets the frame-rate
// target (60), creates the save controller (which loads the save at once), listens for the
// advertising service's initialised notice, and runs the start-up sequence over frames:
//   1. wait until the save is loaded, or until more than 10 s have passed;
//   2. wait until the advertising service is ready (no time limit);
//   3. loaded: a player without a current location goes to the first village, a player saved
//      in the castle to the newest village; then the game scene opens behind the curtain;
//      not loaded: the error "Error load save!!!" and the start-up screen stays, showing the save
//      card: why, and the ways out that fit (restore the latest backup, try again, start over,
//      quit). A connector that already knows it cannot deliver (the local save) is not waited
//      for, and the card does not wait for the advertising service either.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"
#include "shell/ads_service.h"

namespace cv {

class AdsController;
class Balance;
class Player;
class SaveController;
class StartupView;

class Initializer : public Component {
  public:
    static constexpr int TargetFrameRate = 60;
    static constexpr double SaveWaitLimit = 10.0;
    static constexpr const char* ErrorLoadSave = "Error load save!!!";
    static constexpr const char* DefaultGameScene = "Location";

    enum class Stage { NotStarted, WaitingForSave, WaitingForAds, Opening, SaveError };

    void SetBalance(const Balance* value) { balance = value; }
    const Balance* GetBalance() const { return balance; }
    void SetGameScene(std::string name) { gameScene = std::move(name); }
    const std::string& GameScene() const { return gameScene; }
    void SetView(StartupView* value) { view = Ref<StartupView>(value); }

    Stage CurrentStage() const { return stage; }
    bool IsSdkInitialized() const { return isSdkInitialized; }

    // Puts a player without a current location into the first village of the game data and a
    // player saved in the castle into its newest village.
    static void FixCurrentLocation(Player& player, const Balance* balance);
    // What the card's "Quit" does (tests); an empty function gives back the app's quit.
    static void SetQuitHandler(std::function<void()> handler);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    Routine StartupSequence();
    void SetStage(Stage value);
    void ShowSaveError();
    void OnCardAction(int action);
    void StartAgain();

    const Balance* balance = nullptr;
    std::string gameScene = DefaultGameScene;
    bool isSdkInitialized = false;
    SaveController* saveController = nullptr;
    AdsController* ads = nullptr;
    RewardedVideoService::Handle initialisedHandle = 0;
    Event<>::Handle cardHandle = 0;
    Stage stage = Stage::NotStarted;
    Ref<StartupView> view;
};

}  // namespace cv
