/*
 * Checks how the ads controller stands between the game and a video service. Most tests install a
 * fake service that records each request, then call its callbacks by hand to see which of the
 * caller's functions run. Two tests use the local service instead: one to see what the controller
 * creates by default, one to run start-up, loading and reward on simulated time through Update.
 */
#include "shell/ads_controller.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "shell/ads_local_service.h"
#include "shell/ads_test_doubles.h"
#include "shell/singleton_utility.h"

namespace cv {
namespace {

class AdsControllerTest : public ::testing::Test {
  protected:
    // The controller is a singleton, so it is reset before Install; otherwise Install would hand
    // back the existing one and ignore the fake. The log history is cleared so that a later search
    // finds only this test's messages.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        SingletonUtility::Reset();
        AdsController::ResetInstance();
        auto owned = std::make_unique<test::FakeVideoService>();
        fake = owned.get();
        ads = AdsController::Install(std::move(owned));
        ads->OnRewardedVideoWillShow.Subscribe([this](const std::string& context) {
            willShow.push_back(context);
            // Records how many requests the service had at the moment of the announcement, which
            // reveals the order of the two.
            shownWhenRaised = fake->shown.size();
        });
    }
    void TearDown() override {
        // Resetting here as well keeps the quit mark that one test sets from reaching whatever
        // runs next.
        AdsController::ResetInstance();
        SingletonUtility::Reset();
    }

    test::FakeVideoService* fake = nullptr;
    AdsController* ads = nullptr;
    std::vector<std::string> willShow;
    // Starts at a number no test reaches, so an announcement that never came cannot pass for a
    // count of zero.
    std::size_t shownWhenRaised = 99;
};

TEST_F(AdsControllerTest, NoVideoReadyAndNoFailCallbackDoesNothing) {
    fake->ready = false;
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    bool rewarded = false;
    ads->ShowRewardedVideo([&] { rewarded = true; }, nullptr, "Bank");
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(willShow.empty());
    EXPECT_TRUE(fake->shown.empty());
}

// The callback runs inside the call itself, with no Update, and a null success callback is
// accepted.
TEST_F(AdsControllerTest, NoVideoReadyCallsTheFailCallbackAtOnce) {
    fake->ready = false;
    int failed = 0;
    ads->ShowRewardedVideo(
        nullptr, [&] { ++failed; }, "Bank");
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(willShow.empty());
    EXPECT_TRUE(fake->shown.empty());
}

TEST_F(AdsControllerTest, AReadyVideoIsAnnouncedThenShownForItsContext) {
    fake->ready = true;
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
    for (const std::string context : {"Bank", "IncomeMultiplier", "TreasureMultiplier"}) {
        int rewarded = 0, failed = 0;
        ads->ShowRewardedVideo([&] { ++rewarded; }, [&] { ++failed; }, context);
        ASSERT_FALSE(fake->shown.empty());
        // Requests add up over the loop: on the second pass the fake holds two, and the
        // announcement must have seen one.
        EXPECT_EQ(shownWhenRaised, fake->shown.size() - 1) << "announced before it is shown";
        EXPECT_EQ(willShow.back(), context);
        EXPECT_EQ(fake->shown.back().placement, context);
        EXPECT_EQ(rewarded, 0);  // the service decides when
        fake->shown.back().onSuccess();
        EXPECT_EQ(rewarded, 1);
        // A real video would end one way only; firing both shows that each callback is passed on
        // to its own function.
        fake->shown.back().onFail();
        EXPECT_EQ(failed, 1);
    }
    EXPECT_EQ(willShow.size(), 3u);
}

TEST_F(AdsControllerTest, UpdateDrivesTheServiceAndTheNoticeReachesLateListeners) {
    ads->Update(0.25f);
    EXPECT_FLOAT_EQ(fake->updated, 0.25f);
    int early = 0, late = 0;
    ads->SubscribeInitialised([&] { ++early; });
    fake->Initialise();
    // The service is already initialised here, so the listener must be called during the
    // subscription, as no second notice comes.
    ads->SubscribeInitialised([&] { ++late; });
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(AdsControllerTest, OneControllerForTheRun) {
    EXPECT_EQ(AdsController::Instance(), ads);
    // The second service is not adopted: the same controller comes back, still holding the first
    // fake.
    EXPECT_EQ(AdsController::Install(std::make_unique<test::FakeVideoService>()), ads);
    EXPECT_EQ(&ads->Service(), fake);
}

TEST_F(AdsControllerTest, MadeFromScratchWithTheLocalServiceButNotWhileQuitting) {
    AdsController::ResetInstance();
    AdsController* made = AdsController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<LocalRewardedVideoService*>(&made->Service()), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "AdsController instanced from scratch."));

    AdsController::ResetInstance();
    // After the quit mark, asking for the instance returns null and leaves none behind, where the
    // same call above created one.
    SingletonUtility::MarkApplicationQuit();
    EXPECT_EQ(AdsController::Instance(), nullptr);
    EXPECT_FALSE(AdsController::IsInstanced());
}

TEST_F(AdsControllerTest, TheLocalServiceEndToEnd) {
    AdsController::ResetInstance();
    LocalAdsSettings settings;
    settings.InitialiseDelay = 1.0f;
    settings.VideoLength = 2.0f;
    AdsController* real = AdsController::Install(std::make_unique<LocalRewardedVideoService>(settings));
    bool initialised = false;
    real->SubscribeInitialised([&] { initialised = true; });
    EXPECT_FALSE(real->IsRewardedVideoLoaded());
    // One update of exactly the delay is enough, so reaching the limit counts as done.
    real->Update(1.0f);
    EXPECT_TRUE(initialised);
    ASSERT_TRUE(real->IsRewardedVideoLoaded());
    int rewarded = 0;
    real->ShowRewardedVideo([&] { ++rewarded; }, nullptr, "Bank");
    // Half of the two-second video: no reward yet. The next update reaches the full length and
    // pays exactly once.
    real->Update(1.0f);
    EXPECT_EQ(rewarded, 0);
    real->Update(1.0f);
    EXPECT_EQ(rewarded, 1);
}

}  // namespace
}  // namespace cv
