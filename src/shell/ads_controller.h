#pragma once
// The game's door to rewarded videos: one controller for the run, in front of the service.
//
// Plain C++ for now: the app loop calls Update(deltaTime) once per frame, which drives the
// service (and so delivers its callbacks on the main loop).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/event.h"
#include "shell/ads_service.h"

namespace cv {

class AdsController {
  public:
    // The controller, made on first use with the local service; none once the application is
    // quitting.
    static AdsController* Instance();
    // The controller if one exists; never makes one. Safe to ask at any point of the process's
    // end, also after the controller went.
    static AdsController* Current();
    // Makes the controller with the given service (the app's choice, or a test double). An
    // existing controller is kept and returned as it is.
    static AdsController* Install(std::unique_ptr<RewardedVideoService> service);
    static bool IsInstanced() { return Current() != nullptr; }
    // Forgets the controller (tests).
    static void ResetInstance();

    ~AdsController();
    AdsController(const AdsController&) = delete;
    AdsController& operator=(const AdsController&) = delete;

    // Raised with the context just before a video is shown.
    Event<const std::string&> OnRewardedVideoWillShow;

    bool IsRewardedVideoLoaded() const;
    // With a video ready: raises OnRewardedVideoWillShow(context) and shows it for the placement
    // `context`. Otherwise calls onFail at once, when it is set. The local service's video shows
    // as the full-screen overlay (ads_video_overlay.h).
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                           const std::string& context);

    // The service's initialised notice (late listeners are told at once).
    RewardedVideoService::Handle SubscribeInitialised(std::function<void()> listener);
    void UnsubscribeInitialised(RewardedVideoService::Handle handle);

    void Update(float deltaTime);

    RewardedVideoService& Service() const { return *service; }
    // Different for every controller made in the run (one made later at a freed address is
    // still another controller).
    std::uint64_t Serial() const { return serial; }

  private:
    explicit AdsController(std::unique_ptr<RewardedVideoService> service);

    std::unique_ptr<RewardedVideoService> service;
    std::uint64_t serial = 0;
};

// Whether a video button may be pressed now: the controller (made on first use) has a video
// ready, which is never the case while one plays. Every video button asks it each frame, e.g.
//   adsButton->SetInteractable(stepsLeft && RewardedVideoReady());
bool RewardedVideoReady();

}  // namespace cv
