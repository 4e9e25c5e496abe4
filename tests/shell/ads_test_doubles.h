/*
 * Puts the test in the place of the video and analytics services. The video fake plays nothing: it
 * keeps each request with its callbacks, and its readiness changes when the test sets the flags or
 * calls Initialise. The analytics fake turns each call into one line of text, in order, so a test
 * can compare a whole exchange at once.
 */
#pragma once
// Stand-ins for the outside services, recording what the game asked of them.
#include <string>
#include <vector>

#include "shell/ads_service.h"
#include "shell/analytics_service.h"

namespace cv::test {

class FakeVideoService : public RewardedVideoService {
  public:
    struct Shown {
        std::string placement;
        Callback onSuccess;
        Callback onFail;
    };

    // Follows the local service: after the start the listener runs at once and gets handle 0,
    // before it the listener waits in notice.
    Handle SubscribeInitialised(Callback listener) override {
        if (initialised) {
            listener();
            return 0;
        }
        return notice.Subscribe(std::move(listener));
    }
    void UnsubscribeInitialised(Handle handle) override { notice.Unsubscribe(handle); }
    bool IsInitialised() const override { return initialised; }
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo(const std::string& placement, Callback onSuccess, Callback onFail) override {
        shown.push_back({placement, std::move(onSuccess), std::move(onFail)});
    }
    void Update(float deltaTime) override { updated += deltaTime; }

    void Initialise() {
        // Set before the listeners run, so one that asks IsInitialised gets true. Clearing
        // afterwards keeps a second call from telling them again.
        initialised = true;
        notice();
        notice.Clear();
    }

    bool initialised = false;
    bool ready = false;
    float updated = 0.0f;
    std::vector<Shown> shown;
    Event<> notice;
};

class FakeAnalyticsService : public AnalyticsService {
  public:
    void GameStart() override { calls.push_back("game_start"); }
    void FeatureUnlocked(const std::string& type, const std::string& name) override {
        calls.push_back("feature " + type + " " + name);
    }
    void SetGlobalProperty(const std::string& name, const AnalyticsValue& value) override {
        // The kind is written out because the text alone cannot tell an int 5 from a float 5.0,
        // both shown as 5.
        const char* kind = std::holds_alternative<int>(value)     ? "int"
                           : std::holds_alternative<float>(value) ? "float"
                                                                  : "text";
        calls.push_back("property " + name + " = " + AnalyticsValueText(value) + " (" + kind + ")");
    }
    void SetHardCurrency(int amount) override { calls.push_back("hard " + std::to_string(amount)); }

    std::vector<std::string> calls;
};

}  // namespace cv::test
