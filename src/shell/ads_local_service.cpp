/*
 * Simulates rewarded videos with timers advanced by Update. A request starts the play time, the
 * end of the video sets an outcome and the reload delay, and Update then delivers that outcome
 * through one of the two stored callbacks. One request is held at a time, so a new video has to
 * wait until the last outcome is delivered and the reload time has run out.
 */
#include "shell/ads_local_service.h"

#include <algorithm>
#include <utility>

#include "common/log.h"

namespace cv {

RewardedVideoService::Handle LocalRewardedVideoService::SubscribeInitialised(Callback listener) {
    if (!listener) return 0;
    if (initialised) {
        listener();
        return 0;
    }
    return onInitialised.Subscribe(std::move(listener));
}

void LocalRewardedVideoService::UnsubscribeInitialised(Handle handle) {
    // Handle 0 means the listener was empty or already called, so there is nothing to remove.
    if (handle != 0) onInitialised.Unsubscribe(handle);
}

bool LocalRewardedVideoService::IsRewardedVideoReady() const {
    return initialised && settings.VideosAvailable && !showing && outcome == Outcome::None &&
           reloadLeft <= 0.0f;
}

void LocalRewardedVideoService::ShowRewardedVideo(const std::string& forPlacement, Callback success,
                                                  Callback fail) {
    if (!IsRewardedVideoReady()) {
        // Still answered on the main loop, like a real service: with the next Update.
        if (outcome == Outcome::None && !showing) {
            onSuccess = nullptr;
            onFail = std::move(fail);
            outcome = Outcome::Failure;
        } else if (fail) {
            // The callback slots still belong to the earlier request. Storing this one would lose
            // that answer, so it is refused directly.
            Log::Warning("Rewarded video requested for \"" + forPlacement +
                         "\" while another one is playing");
            fail();
        }
        return;
    }
    showing = true;
    placement = forPlacement;
    played = 0.0f;
    onSuccess = std::move(success);
    onFail = std::move(fail);
}

float LocalRewardedVideoService::SecondsLeft() const {
    if (!showing) return 0.0f;
    return std::max(0.0f, settings.VideoLength - played);
}

void LocalRewardedVideoService::FinishVideo(bool watched) {
    // Makes a second call harmless: once a video has ended, its outcome cannot be changed.
    if (!showing) return;
    showing = false;
    outcome = watched ? Outcome::Success : Outcome::Failure;
    reloadLeft = settings.ReloadDelay;
}

void LocalRewardedVideoService::Update(float deltaTime) {
    // A negative frame time counts as zero, so no timer runs backwards.
    const float dt = deltaTime > 0.0f ? deltaTime : 0.0f;
    if (!initialised) {
        sinceStart += dt;
        if (sinceStart >= settings.InitialiseDelay) {
            initialised = true;
            onInitialised();
            onInitialised.Clear();  // said once; later listeners are told at once
        }
    }
    // Runs before the play step, so the frame that ends a video does not also use up part of its
    // reload delay.
    if (reloadLeft > 0.0f && !showing && outcome == Outcome::None) reloadLeft -= dt;
    if (showing) {
        played += dt;
        if (played >= settings.VideoLength) FinishVideo(settings.RewardWhenFinished);
    }
    if (outcome != Outcome::None) {
        // State and callbacks are taken out before the call, so a callback may request another
        // video without its new request being erased afterwards.
        const Outcome result = std::exchange(outcome, Outcome::None);
        Callback success = std::exchange(onSuccess, nullptr);
        Callback fail = std::exchange(onFail, nullptr);
        if (result == Outcome::Success) {
            if (success) success();
        } else if (fail) {
            fail();
        }
    }
}

}  // namespace cv
