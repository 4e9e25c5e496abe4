// The boost window on a real player with a stand-in video service whose outcome the test decides:
// steps bought with videos, the countdown, the gift, and a boost that runs out under the window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "economy/player.h"
#include "shell/ads_controller.h"
#include "shell/ads_test_doubles.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/resources_canvas.h"
#include "x2_window_test_support.h"

namespace cv::test {
namespace {

// Here the test plays the video service: the fake only records each request with its callbacks,
// and a reward comes when the test calls onSuccess. What the window does before and after the
// reward can therefore be checked separately.
class X2WindowTest : public X2WindowWorld {
  protected:
    void SetUp() override {
        X2WindowWorld::SetUp();
        auto fake = std::make_unique<FakeVideoService>();
        // The raw pointer is taken before the move, since the controller then owns the service and
        // the tests still need to steer it.
        video = fake.get();
        video->initialised = video->ready = true;
        AdsController::Install(std::move(fake));
    }

    // A tap on the video button and the video watched to its end.
    void WatchVideo() {
        // Requests pile up in shown, so the newest is the one to answer. A failed assertion here
        // returns from this helper only; the calling test goes on.
        const std::size_t before = video->shown.size();
        Tap(AdsButton()->node());
        ASSERT_EQ(video->shown.size(), before + 1) << "the tap asked for a video";
        video->shown.back().onSuccess();
    }

    FakeVideoService* video = nullptr;
};

TEST_F(X2WindowTest, WithoutABoostNothingIsActivatedAndTheVideoButtonFollowsTheService) {
    Open();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(ProgressText(), "Not activated");
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(StepsShown(), 0);
    EXPECT_FALSE(Shown("giftActive"));
    EXPECT_TRUE(Shown("giftNotActive"));
    EXPECT_TRUE(AdsButton()->IsInteractable());

    // The window follows the service while it is open, so one Step is enough to grey the button
    // without showing the window again.
    video->ready = false;
    Step();
    EXPECT_FALSE(AdsButton()->IsInteractable());
    EXPECT_EQ(AdsButton()->DisabledHint(), X2WindowView::HintNoVideo);
    Tap(AdsButton()->node());
    window->OnAdsClick();  // the handler asks the controller, which has nothing to show
    EXPECT_TRUE(video->shown.empty());
    EXPECT_EQ(Boost(), nullptr);
}

TEST_F(X2WindowTest, AWatchedVideoStartsTheBoostDoublesProductionAndSaves) {
    // Set beforehand so that the reset by the new boost can be seen; the flag's cleared state
    // would prove nothing.
    player->AdsX2GiftCollected = true;
    Open();
    Tap(AdsButton()->node());
    ASSERT_EQ(video->shown.size(), 1u);
    EXPECT_EQ(video->shown[0].placement, "IncomeMultiplier");
    EXPECT_FALSE(video->shown[0].onFail) << "a failed video needs no answer";
    EXPECT_EQ(Boost(), nullptr) << "nothing before the video is watched";
    EXPECT_EQ(ProductionFactor(), 1.0f);

    // The timer, the multiplier, the activation time and the save are all checked before any Step,
    // so the callback itself must do this work. Only the countdown text waits for the next update.
    video->shown[0].onSuccess();
    Timer* boost = Boost();
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->DurationScale, 1.0f);
    EXPECT_EQ(boost->Time, 0.0f);
    EXPECT_EQ(player->LastAdsX2TimerActivated, FixedClock);
    EXPECT_EQ(ProductionFactor(), 2.0f);
    EXPECT_FALSE(player->AdsX2GiftCollected) << "a new boost offers the gift again";
    EXPECT_TRUE(SavedWithBoost());
    EXPECT_EQ(window->ActivatedCount(), 1);

    Step();  // the timer system binds the new timer to its record
    EXPECT_EQ(ProgressText(), "01:00:00");
    EXPECT_EQ(StepsShown(), 1);
    StepFor(1.0);
    EXPECT_EQ(ProgressText().substr(0, 7), "00:59:5") << "counting down";
    EXPECT_GT(Fill(), 0.0f);
    EXPECT_EQ(StepsShown(), 1);
}

TEST_F(X2WindowTest, AVideoDuringARunningBoostAddsAStepWithoutRestartingIt) {
    StartBoost(1.0f, 1800.0f);
    // An arbitrary mark: it must survive the second video, since only a fresh boost writes the
    // activation time.
    player->LastAdsX2TimerActivated = 42;
    Open();
    EXPECT_EQ(StepsShown(), 1);
    WatchVideo();
    Timer* boost = Boost();
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->DurationScale, 2.0f);
    EXPECT_NEAR(boost->Time, 1800.0f, 0.1f) << "the time already run stays";
    EXPECT_EQ(player->LastAdsX2TimerActivated, 42) << "the boost began earlier";
    EXPECT_EQ(player->Multipliers.List.size(), 1u) << "one multiplier for the boost, replaced, not stacked";
    Step();
    // The total is now 7200 seconds with 1800 gone. The 5400 left are an hour and a half, which
    // rounds up to two steps; one frame later the text reads 01:29:59, and the fill is 1800 / 7200
    // = 0.25.
    EXPECT_EQ(StepsShown(), 2);
    EXPECT_EQ(ProgressText(), "01:29:59");
    EXPECT_NEAR(Fill(), 0.25f, 0.001f);
}

// The count is the hours left rounded up, and the fill is the time gone over the whole length.
// Three steps with 3600 seconds gone leave 7200, so two steps and a fill of 1/3. Half a second
// left still counts as one step, though the text already reads zero.
TEST_F(X2WindowTest, TheCountdownStepsAndFillFollowTheTimeLeft) {
    const struct {
        float steps, elapsed;
        const char* text;
        int count;
        float fill;
    } cases[] = {
        {1.0f, 0.0f, "01:00:00", 1, 0.0f},
        {2.0f, 1800.0f, "01:30:00", 2, 0.25f},
        {3.0f, 3600.0f, "02:00:00", 2, 1.0f / 3.0f},
        {1.0f, 3599.5f, "00:00:00", 1, 0.99986f},
        // The window shows the hours of the day only; the boost button shows all 25.
        {25.0f, 0.0f, "01:00:00", 25, 0.0f},
    };
    // Show alone must refresh everything: a Step would move the time and spoil the exact texts.
    // StartBoost reuses the same timer, so each case overwrites the one before.
    for (const auto& c : cases) {
        StartBoost(c.steps, c.elapsed);
        window->Show(GameSaveController());
        const std::string label = std::string(c.text) + " for " + std::to_string(c.steps) + " steps";
        EXPECT_EQ(ProgressText(), c.text) << label;
        EXPECT_EQ(window->ActivatedCount(), c.count) << label;
        EXPECT_NEAR(Fill(), c.fill, 0.0005f) << label;
        // ActivatedCount is not capped, but the window has only Max() marks; 25 steps light them
        // all.
        EXPECT_EQ(StepsShown(), std::min(c.count, window->Max())) << label;
    }
}

TEST_F(X2WindowTest, FullStepsGreyTheVideoButtonAndOfferTheGiftUntilItIsTaken) {
    ResourcesCanvas::Ensure(balance);  // the bars the gift flies to
    StartBoost(static_cast<float>(X2WindowSteps), 0.0f);
    // The gift is measured against this starting amount, so the test does not depend on what the
    // player owns at first.
    const float shovels = player->Wallet.Get("shovel");
    Open();
    EXPECT_EQ(StepsShown(), X2WindowSteps);
    EXPECT_FALSE(AdsButton()->IsInteractable());
    EXPECT_EQ(AdsButton()->DisabledHint(), X2WindowView::HintAllSteps);
    // Called directly because a tap on the greyed button would not reach the handler's own check.
    window->OnAdsClick();
    EXPECT_TRUE(video->shown.empty()) << "no sixth step";
    ASSERT_TRUE(Shown("giftActive"));
    EXPECT_FALSE(Shown("giftNotActive"));

    Tap(Named("OnGiftCollectClick"));
    EXPECT_EQ(player->Wallet.Get("shovel"), shovels + 3.0f);
    EXPECT_TRUE(player->AdsX2GiftCollected);
    EXPECT_NE(StoredText()->find("\"AdsX2GiftCollected\":true"), std::string::npos) << "saved";
    window->OnGiftCollectClick();  // a second tap before the button hides
    EXPECT_EQ(player->Wallet.Get("shovel"), shovels + 3.0f) << "taken once";
    Step();
    EXPECT_FALSE(Shown("giftActive"));
    EXPECT_TRUE(Shown("giftNotActive"));
    StepFor(0.4);
    // The flyer's stack can also hold particles that are not in use, so only active ones with the
    // shovel icon count.
    int flying = 0;
    for (Image* particle : ResourceFlyer::Instance()->Stack()) {
        if (particle->node()->ActiveSelf() && particle->Icon() == "shovel") ++flying;
    }
    EXPECT_EQ(flying, 3) << "three shovels on their way to their bar";

    // An hour later a step is free again; its video brings the gift back.
    Boost()->Time = 3700.0f;
    // With 3700 seconds gone the time left is just under one step less than full, and rounding up
    // gives X2WindowSteps - 1.
    Step();
    EXPECT_EQ(StepsShown(), X2WindowSteps - 1);
    ASSERT_TRUE(AdsButton()->IsInteractable());
    WatchVideo();
    Step();
    // The video adds 3600 seconds, so the time left is 100 seconds short of full and rounds up to
    // every step. The gift flag is cleared although the boost was never restarted.
    EXPECT_EQ(StepsShown(), X2WindowSteps);
    EXPECT_TRUE(Shown("giftActive"));
}

TEST_F(X2WindowTest, ABoostThatRunsOutUnderTheWindowIsDroppedAndANewOneCanStart) {
    Open();
    WatchVideo();
    Step();
    // Leaves a tenth of a second, so the 0.3 seconds that follow carry the boost past its end.
    Boost()->Time = 3599.9f;
    StepFor(0.3);
    EXPECT_EQ(Boost(), nullptr) << "the timer system ended it";
    EXPECT_EQ(ProductionFactor(), 1.0f);
    EXPECT_EQ(window->HeldTimer(), nullptr);
    EXPECT_EQ(window->ActivatedCount(), 0);
    EXPECT_EQ(ProgressText(), "Not activated");
    EXPECT_EQ(StepsShown(), 0);

    // The clock is fixed, so the second boost would write the same value as the first; zeroing it
    // shows that the time was written again.
    player->LastAdsX2TimerActivated = 0;
    WatchVideo();
    ASSERT_NE(Boost(), nullptr);
    EXPECT_EQ(Boost()->DurationScale, 1.0f);
    EXPECT_EQ(player->LastAdsX2TimerActivated, FixedClock);
    EXPECT_EQ(ProductionFactor(), 2.0f);
}

TEST_F(X2WindowTest, NoWatchedVideoIsLost) {
    // The screen goes while the video plays: the boost still starts.
    Open();
    Tap(AdsButton()->node());
    ASSERT_EQ(video->shown.size(), 1u);
    // An empty scene takes the place of the boost screen. From here until "BoostScreen" loads
    // again the window member belongs to the old screen, so the checks use only the player and the
    // save.
    SceneManager::Main().Register("Elsewhere", [](Scene&) {});
    SceneManager::Main().LoadScene("Elsewhere");
    SceneManager::Main().LoadPendingNow();
    Step();
    video->shown[0].onSuccess();
    ASSERT_NE(Boost(), nullptr);
    EXPECT_EQ(Boost()->DurationScale, 1.0f);
    EXPECT_EQ(ProductionFactor(), 2.0f);
    EXPECT_TRUE(SavedWithBoost());

    // A boost the window lost sight of (its timer had no record yet) is lengthened, not restarted.
    TimerController::ResetInstance();
    SceneManager::Main().LoadScene("BoostScreen");
    SceneManager::Main().LoadPendingNow();
    Step();
    player->Timers.clear();
    Open();
    WatchVideo();
    Step();
    EXPECT_EQ(window->HeldTimer(), nullptr) << "no record to count it by";
    // The window holds no timer now, so the second video has to find the running boost through the
    // player; a scale of 2 shows it was extended.
    WatchVideo();
    EXPECT_EQ(Boost()->DurationScale, 2.0f);
}

}  // namespace
}  // namespace cv::test
