#pragma once
// The boost window: every rewarded video watched here adds one step of boost time, during which
// every building produces twice as much; with every step filled a one-off gift of shovels waits.
//
// The boost itself is the player's "ads_x2" timer (one step is its Duration; DurationScale counts
// the steps bought) together with a production multiplier of the same source; both outlive the
// window and the screen, and the timer system ends the boost.
#include <vector>

#include "engine/scene/component.h"

namespace cv {

class HoldableButton;
class Image;
class Node;
class Player;
class RectTransform;
class SaveController;
class Text;
struct Timer;

class X2WindowView : public Component {
  public:
    static constexpr const char* TimerId = "ads_x2";
    static constexpr const char* AdsContext = "IncomeMultiplier";
    static constexpr float BoostValue = 2.0f;
    static constexpr const char* GiftResource = "shovel";
    static constexpr float GiftShovels = 3.0f;
    static constexpr float GiftFlightSeconds = 1.5f;
    static constexpr const char* NotActivated = "Not activated";
    static constexpr const char* HintAllSteps = "Every step is filled";
    static constexpr const char* HintNoVideo = "No video yet, try again in a moment";

    // Opens the window on the save controller's player and the boost running now, if any.
    void Show(SaveController* saveController);
    void Hide();
    bool IsShown() const;

    // The video button: a rewarded video for "IncomeMultiplier"; watched to its end it adds a step.
    void OnAdsClick();
    // The gift button: 3 shovels into the purse, flying to their bar.
    void OnGiftCollectClick();

    // One step more of the player's boost, as a watched video grants it: the boost timer is
    // started (or restarted when it has run out) or lengthened by one step, the production
    // multiplier is set and the gift of the full boost is offered again. `held` is the timer a
    // window shows, or none. Returns the boost timer. The caller saves.
    static Timer* AddBoostStep(Player& player, Timer* held);

    // Wiring (done by the builder).
    struct Parts {
        Image* progress = nullptr;      // the elapsed share of the bought time
        Text* progressValue = nullptr;  // "Not activated" or the time left
        std::vector<Node*> stepsDone;   // one per step, shown while that step is filled
        Node* giftActive = nullptr;     // holds the gift button
        Node* giftNotActive = nullptr;
        RectTransform* giftFrom = nullptr;  // where the gift's shovels set off
        HoldableButton* adsButton = nullptr;
        int max = 0;  // the number of steps
    };
    void SetParts(const Parts& value) { parts = value; }
    const Parts& Wiring() const { return parts; }

    int ActivatedCount() const { return activatedCount; }
    int Max() const { return parts.max; }
    // The boost timer the window follows, or none.
    Timer* HeldTimer() const { return timer; }

  protected:
    // The gift's shovel bar shows while the window is open, so the gift is seen to land.
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    // The frame step: the timer's state, then the steps, the gift and the video button.
    void Refresh();
    void OnVideoWatched();
    bool GiftAvailable() const;
    Player* CurrentPlayer() const;

    Parts parts;
    SaveController* saveController = nullptr;
    Timer* timer = nullptr;
    int activatedCount = 0;
};

}  // namespace cv
