#pragma once
// The start-up, on the first scene ("Initial"). When the scene starts it sets the frame-rate
// target (60), creates the save controller (which loads the save at once), listens for the
// advertising service's initialised notice, and runs the start-up sequence over frames:
//   1. wait until the save is loaded, or until more than 10 s have passed;
//   2. wait until the advertising service is ready (no time limit);
//   3. loaded: a player without a current location goes to the first village, a player saved
//      in the castle to the newest village; then the game scene opens behind the curtain;
//      not loaded: the error "Error load save!!!" and the start-up screen stays (showing why).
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
    // What the start-up screen says when the save cannot be read.

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    Routine StartupSequence();
    void SetStage(Stage value);

    const Balance* balance = nullptr;
    std::string gameScene = DefaultGameScene;
    bool isSdkInitialized = false;
    SaveController* saveController = nullptr;
    AdsController* ads = nullptr;
    RewardedVideoService::Handle initialisedHandle = 0;
    Stage stage = Stage::NotStarted;
    Ref<StartupView> view;
};

}  // namespace cv
