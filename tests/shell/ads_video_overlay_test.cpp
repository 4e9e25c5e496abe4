// The rewarded video as a player sees it: the local service's video covers the screen with a
// countdown and a close button, finishing or closing it decides the callback the game gets, the
// game below cannot be tapped meanwhile, and video buttons may only be pressed while a video is
// ready.
#include "shell/ads_video_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/ads_controller.h"
#include "shell/ads_local_service.h"
#include "shell/ads_test_doubles.h"
#include "shell/palette.h"
#include "shell/shell_button.h"
#include "shell/shell_test_support.h"
#include "shell/shell_ui.h"

namespace cv::test {
namespace {

// A local video service and a game screen in one world. Requests go through AdsController, and
// their callbacks count into the fixture, so a test sees both what is on the screen and what the
// game is told.
class AdsVideoOverlayTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        // The argument is the start delay; zero makes the service ready without a long wait. The
        // settings are changed on the running service, which the tests also do between videos.
        service = InstallAds(0.0f);
        service->Settings().VideoLength = 2.0f;
        service->Settings().ReloadDelay = 0.5f;
        // A game screen under the overlay: one big button that counts its taps.
        SceneManager::Main().Register("Game", [this](Scene& scene) {
            Node* canvas = ui::MakeCanvas(scene, "GameCanvas", 20);
            gameButton = MakeShellButton(canvas, "GameButton", "Play", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1800.0f},
                                         palette::Leaf);
            gameButton->OnClick.Subscribe([this] { ++gameTaps; });
        });
        // The load is carried out here, so that the function registered above has run and
        // gameButton is set before a test begins.
        SceneManager::Main().LoadScene("Game");
        SceneManager::Main().LoadPendingNow();
        Step();
    }

    void Show() {
        AdsController::Instance()->ShowRewardedVideo([this] { ++successes; }, [this] { ++failures; }, "Bank");
    }

    static AdsVideoOverlay* Overlay() { return AdsVideoOverlay::Current(); }
    static bool Showing() { return Overlay() != nullptr && Overlay()->IsShowing(); }
    // Does not check for a missing overlay, so a test has to assert Showing() first.
    static std::string Countdown() { return Overlay()->Countdown()->GetText(); }

    LocalRewardedVideoService* service = nullptr;
    ShellButton* gameButton = nullptr;
    int gameTaps = 0;
    int successes = 0;
    int failures = 0;
};

TEST_F(AdsVideoOverlayTest, HowTheVideoEndsDecidesTheCallbackTheGameGets) {
    const struct {
        const char* name;
        bool rewardWhenFinished;
        bool closeEarly;
        int successes;
        int failures;
    } cases[] = {
        {"watched to the end", true, false, 1, 0},
        {"watched to the end, the service set to withhold", false, false, 0, 1},
        {"closed after a second", true, true, 0, 1},
    };
    for (const auto& c : cases) {
        service->Settings().RewardWhenFinished = c.rewardWhenFinished;
        // From the second row on, the service is still reloading after the row before, so the test
        // waits for readiness, for up to 2 s.
        ASSERT_TRUE(StepUntil([] { return RewardedVideoReady(); }, 2.0)) << c.name;
        // The rows share one fixture, so the counts start again from zero for each video.
        successes = failures = 0;
        Show();
        ASSERT_TRUE(Showing()) << c.name << ": the overlay is up as the video starts";
        EXPECT_EQ(Countdown(), "2") << c.name;
        StepFor(1.1);
        ASSERT_TRUE(Showing()) << c.name;
        // After 1.1 s of 2 s, 0.9 s is left and still reads as 1. The bar stands at about 1.1 / 2
        // = 0.55, just over the half checked below.
        EXPECT_EQ(Countdown(), "1") << c.name;
        EXPECT_GT(Overlay()->Progress()->FillAmount(), 0.5f) << c.name;
        EXPECT_EQ(successes + failures, 0) << c.name << ": nothing is decided while it plays";
        if (c.closeEarly) Tap(Overlay()->CloseButton()->node());
        // Watching on reaches 1.1 + 1.0 = 2.1 s, past the end. A closed video needs just a short
        // step, since its callback waits for the next update.
        StepFor(c.closeEarly ? 0.1 : 1.0);
        EXPECT_FALSE(Showing()) << c.name;
        EXPECT_EQ(successes, c.successes) << c.name;
        EXPECT_EQ(failures, c.failures) << c.name;
        StepFor(1.0);
        EXPECT_EQ(successes + failures, c.successes + c.failures) << c.name << ": told once";
    }
}

TEST_F(AdsVideoOverlayTest, TheGameBelowCannotBeTappedWhileAVideoPlays) {
    ASSERT_TRUE(StepUntil([] { return RewardedVideoReady(); }, 2.0));
    // Shows that the button can be hit at all; without this, an unchanged count during the video
    // would prove nothing.
    Tap(gameButton->node());
    ASSERT_EQ(gameTaps, 1) << "the game's button works before the video";
    Show();
    Step();
    // Taps away from the close button, and on the spot where the game's button lies.
    InputSystem& input = InputSystem::Main();
    for (Vec2 at : {Vec2{270.0f, 120.0f}, Vec2{270.0f, 480.0f}, Vec2{40.0f, 900.0f}}) {
        input.PointerDown(0, at);
        input.PointerUp(0, at);
    }
    EXPECT_EQ(gameTaps, 1);
    EXPECT_TRUE(Showing()) << "and the video goes on";
    StepFor(2.1);
    ASSERT_FALSE(Showing());
    Tap(gameButton->node());
    EXPECT_EQ(gameTaps, 2) << "the game takes taps again once the video is over";
    // A success also shows that none of the taps hit the close button, which would have counted as
    // a failure.
    EXPECT_EQ(successes, 1);
}

TEST_F(AdsVideoOverlayTest, VideoButtonsArePressableOnlyWhileAVideoIsReady) {
    // Drops the service from SetUp for one with a real start delay. The pointer must be taken
    // again, and the settings too, as they belong to the new service.
    AdsController::ResetInstance();
    service = InstallAds(0.5f);
    service->Settings().VideoLength = 1.0f;
    service->Settings().ReloadDelay = 0.5f;
    EXPECT_FALSE(RewardedVideoReady()) << "the service is still starting";
    StepFor(0.6);
    ASSERT_TRUE(RewardedVideoReady());
    Show();
    EXPECT_FALSE(RewardedVideoReady()) << "one video at a time";
    // Just past the 1 s video, so that nearly all of the 0.5 s reload is still ahead when
    // readiness is checked. The 0.6 s below then covers it.
    StepFor(1.05);
    ASSERT_EQ(successes, 1);
    EXPECT_FALSE(RewardedVideoReady()) << "the next one is still loading";
    StepFor(0.6);
    EXPECT_TRUE(RewardedVideoReady());

    // No step follows, so readiness has to look at the setting when asked and not at a state kept
    // from the last update.
    service->Settings().VideosAvailable = false;
    EXPECT_FALSE(RewardedVideoReady());
}

TEST_F(AdsVideoOverlayTest, TheOverlayStaysUpAcrossASceneChangeAndOnlyTheLocalServiceMakesOne) {
    ASSERT_TRUE(StepUntil([] { return RewardedVideoReady(); }, 2.0));
    Show();
    // Loading the same scene again builds a new game button, while the overlay and the running
    // video must outlive the old scene.
    SceneManager::Main().LoadScene("Game");
    SceneManager::Main().LoadPendingNow();
    Step();
    EXPECT_TRUE(Showing()) << "kept across scenes";
    StepFor(2.1);
    EXPECT_EQ(successes, 1);

    // Clears away the overlay of the first half; otherwise the null check at the end could find
    // that one instead of testing the fake.
    SceneManager::Main().Reset();
    AdsController::ResetInstance();
    auto fake = std::make_unique<FakeVideoService>();
    FakeVideoService* video = fake.get();
    // Setting the flags directly skips the notice, which is enough here because nobody has
    // subscribed to the fake yet.
    video->initialised = video->ready = true;
    AdsController::Install(std::move(fake));
    Show();
    ASSERT_EQ(video->shown.size(), 1u);
    EXPECT_EQ(AdsVideoOverlay::Current(), nullptr) << "a real service shows its own video";
}

}  // namespace
}  // namespace cv::test
