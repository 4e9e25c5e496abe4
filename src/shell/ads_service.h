#pragma once
// What the game needs from a rewarded-video advertising service. Every callback arrives on the
// main loop (from the service's Update).
#include <functional>
#include <string>

#include "common/event.h"

namespace cv {

class RewardedVideoService {
  public:
    using Callback = std::function<void()>;
    using Handle = Event<>::Handle;

    virtual ~RewardedVideoService() = default;

    // The listener runs once the service (and the analytics service with it) is ready. A
    // listener that subscribes after that moment is called at once, so a second start-up in the
    // same run still learns that the service is ready; it then gets the handle 0.
    virtual Handle SubscribeInitialised(Callback listener) = 0;
    virtual void UnsubscribeInitialised(Handle handle) = 0;
    virtual bool IsInitialised() const = 0;

    // A video can be shown now.
    virtual bool IsRewardedVideoReady() const = 0;
    // Shows a video for the placement; onSuccess once the reward is earned, otherwise onFail
    // (either may be empty).
    virtual void ShowRewardedVideo(const std::string& placement, Callback onSuccess, Callback onFail) = 0;

    // Called once per frame by the app loop.
    virtual void Update(float deltaTime) = 0;
};

}  // namespace cv
