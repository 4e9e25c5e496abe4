// The boost window over the real village screen (no boost, a boost of two steps running, every
// step filled with the gift waiting) and the video overlay over it, rendered headless on a phone.
// The PNGs land in build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <string>

#include "economy/game_context.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "shell/ads_controller.h"
#include "shell/ads_local_service.h"
#include "shell/ads_video_overlay.h"
#include "shell/data_files.h"
#include "shell/game_save_controller.h"
#include "shell/game_scenes.h"
#include "game_data_shot_support.h"
#include "village/location_scene.h"
#include "village/windows/x2_window_view.h"
#include "village/windows/x2_window_view_builder.h"

namespace cv::test {
namespace {

// Photographs the boost window state by state on one loaded village screen. SetUp prepares the
// game data, the timers and the ad service, then loads the scene and builds the window on the
// scene's own canvas. Boost then rewrites one timer between the shots.
class X2WindowShot : public GameDataShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        SetUpGame();
        TimerController::Create(*balance);
        service = InstallAds(0.0f);
        service->Settings().VideoLength = 30.0f;
        OpenWindow();
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        player = GameSaveController()->Player();
        player->CurrentLocationId = "village_1";
        SceneManager::Main().LoadScene(LocationSceneName);
        SceneManager::Main().LoadPendingNow();
        Frames(2);
        Node* canvas = SceneManager::Main().ActiveScene()->Find("WindowsCanvas");
        // A failure here ends SetUp with window still null; googletest then skips the test body,
        // so nothing runs on the null pointer.
        ASSERT_NE(canvas, nullptr);
        window = BuildX2WindowView(canvas);
        FastForward(2.5);
    }

    // Creates the "ads_x2" timer on the first call and overwrites the same one later, so each call
    // replaces the previous state. The short fast-forward has to come before Show, which needs the
    // timer's record to count hours.
    void Boost(float steps, float elapsed) {
        Timer* timer = player->GetTimer("ads_x2", true);
        timer->DurationScale = steps;
        timer->Time = elapsed;
        FastForward(0.05);  // the timer system binds it to its record
    }

    Player* player = nullptr;
    LocalRewardedVideoService* service = nullptr;
    X2WindowView* window = nullptr;
};

TEST_F(X2WindowShot, TheWindowInEachStateAndTheVideoOverIt) {
    window->Show(GameSaveController());
    FastForward(0.6);
    Shoot("x2_window_not_activated");
    EXPECT_TRUE(Drew("Not activated"));
    EXPECT_TRUE(Drew("Watch video"));

    Boost(2.0f, 1500.0f);
    window->Show(GameSaveController());
    FastForward(0.6);
    Shoot("x2_window_two_steps");
    // Two steps are 7200 seconds; less 1500 that leaves 5700, or 01:35:00. The 0.65 seconds
    // fast-forwarded since take it just under, hence the 01:34 prefix without the seconds.
    EXPECT_TRUE(Drew("01:34:")) << "two steps bought, 25 minutes gone";

    // A minute gone still leaves every step lit, because a part of an hour counts as a whole step.
    Boost(static_cast<float>(X2WindowSteps), 60.0f);
    window->Show(GameSaveController());
    FastForward(0.6);
    Shoot("x2_window_gift");
    EXPECT_TRUE(Drew("Your gift is ready!"));

    // Back to a single step: with all steps filled the window asks for no video, and the overlay
    // would not open.
    Boost(1.0f, 0.0f);
    window->Show(GameSaveController());
    FastForward(0.6);
    window->OnAdsClick();
    FastForward(1.2);
    ASSERT_NE(AdsVideoOverlay::Current(), nullptr);
    ASSERT_TRUE(AdsVideoOverlay::Current()->IsShowing());
    Shoot("x2_window_video_overlay", 0.75);
    EXPECT_TRUE(Drew("Rewarded video"));
    // The video lasts 30 seconds and 1.2 have passed, so about 28.8 remain, shown as 29.
    EXPECT_TRUE(Drew("29"));
}

}  // namespace
}  // namespace cv::test
