#pragma once
// What a person sees while the local ad service plays a rewarded video: a full-screen card over
// every screen and window (under the scene curtain) that counts the video's length down, with a
// close button that ends it early, and so without its reward. Nothing below it can be tapped
// while it shows.
//
// One overlay for the run, kept across scenes and made the first time a video starts. It follows
// the running AdsController's service every frame, so it shows exactly while that service plays
// a video; how long a video runs and whether watching it to the end pays stay the service's
// settings.
#include "engine/scene/component.h"

namespace cv {

class Image;
class LocalRewardedVideoService;
class Node;
class ShellButton;
class Text;

class AdsVideoOverlay : public Component {
  public:
    // Over the resource flyer (950), so nothing flies across the video; under the curtain (1000),
    // which only moves on a scene change that nobody can start while this blocks the screen.
    static constexpr int SortingOrder = 990;

    // The overlay, built on the kept scene when there is none yet and brought up to date with the
    // service at once; none while the application quits.
    static AdsVideoOverlay* Ensure();
    // The overlay if one was built (and not destroyed since), otherwise none.
    static AdsVideoOverlay* Current();
    // The running controller's service when it is the local one, otherwise none.
    static LocalRewardedVideoService* LocalService();

    // Shows or hides the card for the service's video now, with its seconds left (also done
    // every frame).
    void Refresh();
    // The close button: the video ends now and the service reports it unwatched.
    void OnCloseClick();
    bool IsShowing() const;

    // Wiring (done by Ensure): `card` holds everything that shows during a video, the backdrop
    // that takes every tap included.
    void SetParts(Node* card, Text* countdown, Image* progress, ShellButton* close);
    Node* Card() const { return card; }
    Text* Countdown() const { return countdown; }
    Image* Progress() const { return progress; }
    ShellButton* CloseButton() const { return close; }

  protected:
    void LateUpdate(float dt) override;
    void OnDestroy() override;

  private:
    Node* card = nullptr;
    Text* countdown = nullptr;
    Image* progress = nullptr;
    ShellButton* close = nullptr;
};

}  // namespace cv
