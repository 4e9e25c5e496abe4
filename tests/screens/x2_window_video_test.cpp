// The boost bought the way a player buys it: taps on the window, the local service's video on
// its overlay, watched to its end or closed early.
#include <gtest/gtest.h>

#include "shell/ads_local_service.h"
#include "shell/ads_video_overlay.h"
#include "shell/shell_button.h"
#include "x2_window_test_support.h"

namespace cv::test {
namespace {

class X2WindowVideoTest : public X2WindowWorld {
  protected:
    // The times are picked to fit the test: 2.2 seconds outlast a video, 0.5 seconds do not, and
    // the half-second reload fits well inside the three seconds WaitForVideoButton allows.
    void SetUp() override {
        X2WindowWorld::SetUp();
        service = InstallAds(0.0f);
        service->Settings().VideoLength = 2.0f;
        service->Settings().ReloadDelay = 0.5f;
    }

    bool OverlayShowing() const {
        const AdsVideoOverlay* overlay = AdsVideoOverlay::Current();
        return overlay != nullptr && overlay->IsShowing();
    }
    bool WaitForVideoButton() {
        return StepUntil([this] { return AdsButton()->IsInteractable(); }, 3.0);
    }

    LocalRewardedVideoService* service = nullptr;
};

TEST_F(X2WindowVideoTest, AVideoWatchedToTheEndAddsAStepAndOneClosedEarlyAddsNothing) {
    Open();
    ASSERT_TRUE(WaitForVideoButton());
    Tap(AdsButton()->node());
    ASSERT_TRUE(OverlayShowing());
    EXPECT_EQ(service->ShowingPlacement(), "IncomeMultiplier");
    // The button's state is refreshed on an update, so the check needs one frame after the tap.
    Step();
    EXPECT_FALSE(AdsButton()->IsInteractable()) << "no second video while one plays";
    Tap(Named("OnCloseClick"));
    EXPECT_TRUE(window->IsShown()) << "the window under the video cannot be closed meanwhile";
    EXPECT_EQ(Boost(), nullptr);

    StepFor(2.2);
    EXPECT_FALSE(OverlayShowing());
    ASSERT_NE(Boost(), nullptr);
    EXPECT_EQ(Boost()->DurationScale, 1.0f);
    EXPECT_EQ(StepsShown(), 1);
    // The boost began when the video ended, about 0.2 seconds before the wait did. Leaving out the
    // last digit tolerates up to ten seconds of countdown.
    EXPECT_EQ(ProgressText().substr(0, 7), "00:59:5");

    ASSERT_TRUE(WaitForVideoButton());
    Tap(AdsButton()->node());
    ASSERT_TRUE(OverlayShowing());
    StepFor(0.5);
    Tap(AdsVideoOverlay::Current()->CloseButton()->node());
    EXPECT_FALSE(OverlayShowing());
    // Longer than a whole video, so a reward still pending from the closed one would have arrived
    // by now.
    StepFor(3.0);
    EXPECT_EQ(Boost()->DurationScale, 1.0f) << "a video closed early pays nothing";
    EXPECT_EQ(StepsShown(), 1);
    EXPECT_TRUE(window->IsShown());
}

}  // namespace
}  // namespace cv::test
