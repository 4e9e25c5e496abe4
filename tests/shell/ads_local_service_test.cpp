/*
 * Steps the local rewarded video service by hand through Update and counts the callbacks it makes.
 * Every test builds its own service from the same short settings, so the time steps alone decide
 * whether it is starting, ready, playing or reloading. A video request made when nothing is ready,
 * and the end of a video, are answered in a later Update, while a request made during another
 * video fails within the call.
 */
#include "shell/ads_local_service.h"

#include <gtest/gtest.h>

#include "common/log.h"

namespace cv {
namespace {

// Counts how often the two callbacks ran. Both capture this, so the object has to stay where it
// is, neither moved nor destroyed, for as long as the service may still call them.
struct Outcomes {
    int success = 0;
    int fail = 0;
    RewardedVideoService::Callback Success() {
        return [this] { ++success; };
    }
    RewardedVideoService::Callback Fail() {
        return [this] { ++fail; };
    }
};

// Three different times, so that a step can end one phase without ending the next: half a second
// to start, two seconds of video, one second to reload.
LocalAdsSettings Settings() {
    LocalAdsSettings s;
    s.InitialiseDelay = 0.5f;
    s.VideoLength = 2.0f;
    s.ReloadDelay = 1.0f;
    return s;
}

TEST(LocalRewardedVideoService, InitialisesAfterTheDelayAndTellsLateListenersAtOnce) {
    LocalRewardedVideoService service(Settings());
    int early = 0, dropped = 0, late = 0;
    service.SubscribeInitialised([&] { ++early; });
    // Unsubscribed before the delay runs out, so this listener's count has to stay at 0 when the
    // early one is told.
    const auto handle = service.SubscribeInitialised([&] { ++dropped; });
    service.UnsubscribeInitialised(handle);

    service.Update(0.3f);
    EXPECT_FALSE(service.IsInitialised());
    EXPECT_FALSE(service.IsRewardedVideoReady());
    // 0.3 s is short of the 0.5 s delay; 0.3 + 0.3 = 0.6 s is past it.
    service.Update(0.3f);
    EXPECT_TRUE(service.IsInitialised());
    EXPECT_EQ(early, 1);
    EXPECT_EQ(dropped, 0);

    // A listener that comes after the start is called inside the subscribe call, and the handle 0
    // says that it is not waiting for anything.
    EXPECT_EQ(service.SubscribeInitialised([&] { ++late; }), 0u);
    EXPECT_EQ(late, 1);
    service.Update(1.0f);
    EXPECT_EQ(early, 1);  // said once only
    EXPECT_EQ(late, 1);
}

TEST(LocalRewardedVideoService, AWatchedVideoRewardsOnTheMainLoopAndReloads) {
    LocalRewardedVideoService service(Settings());
    service.Update(0.5f);
    ASSERT_TRUE(service.IsRewardedVideoReady());
    Outcomes outcomes;
    service.ShowRewardedVideo("Bank", outcomes.Success(), outcomes.Fail());
    EXPECT_TRUE(service.IsShowing());
    EXPECT_EQ(service.ShowingPlacement(), "Bank");
    EXPECT_FALSE(service.IsRewardedVideoReady());
    EXPECT_EQ(outcomes.success, 0);  // never inside the call

    // 1.5 s leaves half a second of the 2 s video. The next step lands exactly on the length,
    // which must already count as the end.
    service.Update(1.5f);
    EXPECT_EQ(outcomes.success, 0);
    EXPECT_FLOAT_EQ(service.SecondsPlayed(), 1.5f);
    service.Update(0.5f);
    EXPECT_EQ(outcomes.success, 1);
    EXPECT_EQ(outcomes.fail, 0);
    EXPECT_FALSE(service.IsShowing());

    EXPECT_FALSE(service.IsRewardedVideoReady());  // reloading
    // Reloading takes 1 s: 0.6 s is too short, 0.6 + 0.5 = 1.1 s is enough.
    service.Update(0.6f);
    EXPECT_FALSE(service.IsRewardedVideoReady());
    service.Update(0.5f);
    EXPECT_TRUE(service.IsRewardedVideoReady());
    service.Update(10.0f);
    EXPECT_EQ(outcomes.success, 1);  // delivered once
}

TEST(LocalRewardedVideoService, HowAVideoEndsDecidesTheCallback) {
    const struct {
        const char* name;
        bool rewardWhenFinished;
        int finish;  // -1 plays to the end; 0 closed early; 1 watched early
        int success;
        int fail;
    } cases[] = {
        {"played to the end", true, -1, 1, 0},
        {"played to the end without reward", false, -1, 0, 1},
        {"closed early", true, 0, 0, 1},
        {"marked watched by the overlay", false, 1, 1, 0},
    };
    for (const auto& c : cases) {
        LocalAdsSettings settings = Settings();
        settings.RewardWhenFinished = c.rewardWhenFinished;
        LocalRewardedVideoService service(settings);
        service.Update(1.0f);
        Outcomes outcomes;
        service.ShowRewardedVideo("IncomeMultiplier", outcomes.Success(), outcomes.Fail());
        if (c.finish >= 0) {
            service.FinishVideo(c.finish == 1);
            // FinishVideo just settles the result; the callback comes with the next Update,
            // however short that is.
            EXPECT_EQ(outcomes.success + outcomes.fail, 0) << c.name;  // waits for the main loop
            service.Update(0.01f);
        } else {
            service.Update(2.0f);
        }
        EXPECT_EQ(outcomes.success, c.success) << c.name;
        EXPECT_EQ(outcomes.fail, c.fail) << c.name;
    }
}

TEST(LocalRewardedVideoService, AskingWhenNothingIsReadyFailsOnTheNextUpdate) {
    LocalAdsSettings settings = Settings();
    // The service still initialises, but no length of waiting makes a video ready.
    settings.VideosAvailable = false;
    LocalRewardedVideoService service(settings);
    service.Update(5.0f);
    EXPECT_TRUE(service.IsInitialised());
    EXPECT_FALSE(service.IsRewardedVideoReady());
    Outcomes outcomes;
    service.ShowRewardedVideo("TreasureMultiplier", outcomes.Success(), outcomes.Fail());
    EXPECT_EQ(outcomes.fail, 0);
    service.Update(0.01f);
    EXPECT_EQ(outcomes.fail, 1);
    EXPECT_EQ(outcomes.success, 0);
    EXPECT_FALSE(service.IsShowing());
}

TEST(LocalRewardedVideoService, ASecondRequestDuringAVideoFailsAndTheFirstGoesOn) {
    Log::SetEcho(false);
    LocalRewardedVideoService service(Settings());
    service.Update(1.0f);
    Outcomes first, second;
    service.ShowRewardedVideo("Bank", first.Success(), first.Fail());
    service.ShowRewardedVideo("Bank", second.Success(), second.Fail());
    // No Update lies between the request and this check, unlike the request made when nothing is
    // ready.
    EXPECT_EQ(second.fail, 1);
    service.Update(2.0f);
    EXPECT_EQ(first.success, 1);
}

}  // namespace
}  // namespace cv
