#pragma once
// The rewarded-video service of this build: no network, no real advertisements. It becomes ready
// a little after start, "plays" a video for a set time and then grants or withholds the reward.
// A person sees the video as the full-screen overlay of ads_video_overlay.h, which counts it down
// and can end it early through FinishVideo; the outcome stays this service's settings.
#include <string>

#include "shell/ads_service.h"

namespace cv {

struct LocalAdsSettings {
    float InitialiseDelay = 0.5f;    // seconds from start until the initialised notice
    bool VideosAvailable = true;     // whether a video is ever ready
    float VideoLength = 3.0f;        // seconds a video plays when nobody ends it
    bool RewardWhenFinished = true;  // a video that plays to its end earns the reward
    float ReloadDelay = 1.0f;        // seconds after a video until the next one is ready
};

class LocalRewardedVideoService : public RewardedVideoService {
  public:
    explicit LocalRewardedVideoService(LocalAdsSettings settings = {}) : settings(settings) {}

    Handle SubscribeInitialised(Callback listener) override;
    void UnsubscribeInitialised(Handle handle) override;
    bool IsInitialised() const override { return initialised; }
    bool IsRewardedVideoReady() const override;
    void ShowRewardedVideo(const std::string& placement, Callback onSuccess, Callback onFail) override;
    void Update(float deltaTime) override;

    // The video being played, for an overlay.
    bool IsShowing() const { return showing; }
    const std::string& ShowingPlacement() const { return placement; }
    float SecondsPlayed() const { return played; }
    // Seconds until the playing video ends by itself (0 when none plays).
    float SecondsLeft() const;
    // Ends the playing video: watched earns the reward, otherwise it fails. The callback runs in
    // the next Update, on the main loop.
    void FinishVideo(bool watched);

    LocalAdsSettings& Settings() { return settings; }
    const LocalAdsSettings& Settings() const { return settings; }

  private:
    enum class Outcome { None, Success, Failure };

    LocalAdsSettings settings;
    Event<> onInitialised;
    bool initialised = false;
    double sinceStart = 0.0;
    bool showing = false;
    std::string placement;
    float played = 0.0f;
    float reloadLeft = 0.0f;
    Outcome outcome = Outcome::None;
    Callback onSuccess;
    Callback onFail;
};

}  // namespace cv
