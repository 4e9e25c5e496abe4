// The shell's screens rendered headless: the start-up screen while it waits and with an
// unreadable save, and the error screen. The PNGs land in
// build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include "shell/game_scenes.h"
#include "shell/scene_switcher.h"
#include "shell_screenshot_support.h"

namespace cv::test {
namespace {

class ShellScreensShot : public SceneShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        balance = TwoVillages();
        GameStartOptions options;
        options.GameData = balance.get();
        RegisterGameScenes(SceneManager::Main(), options);
    }
    void Open(const char* scene) {
        SceneManager::Main().LoadScene(scene);
        SceneManager::Main().LoadPendingNow();
    }
    std::unique_ptr<Balance> balance;
};

TEST_F(ShellScreensShot, StartUpWhileWaiting) {
    InstallAds(60.0f);
    OpenWindow();
    Open("Initial");
    Frames(40);
    const PixelImage image = Shoot("startup_waiting");
    EXPECT_TRUE(Drew("Cat Village"));
    EXPECT_TRUE(Drew("Waking up the cats"));
    // Sky above, meadow below: the top rows are mostly blue, the bottom rows mostly green.
    int blueTop = 0, greenBottom = 0;
    for (int x = 0; x < image.Width; ++x) {
        const Rgba8 top = image.At(x, 8);
        const Rgba8 bottom = image.At(x, image.Height - 8);
        blueTop += top.b > top.r ? 1 : 0;
        greenBottom += bottom.g > bottom.r && bottom.g > bottom.b ? 1 : 0;
    }
    EXPECT_GT(blueTop, image.Width / 2);
    EXPECT_GT(greenBottom, image.Width / 2);
}

TEST_F(ShellScreensShot, StartUpWithAnUnreadableSave) {
    StoreSavedText("{\"Guid\": 12, broken");
    InstallAds(0.2f);
    OpenWindow();
    Open("Initial");
    // The start-up waits ten seconds for a save that will not come.
    FastForward(10.5);
    const PixelImage image = Shoot("startup_save_error");
    EXPECT_TRUE(Drew("We couldn't open your save"));
    EXPECT_TRUE(Drew("untouched"));
    EXPECT_FALSE(Drew("Waking up the cats"));
    EXPECT_EQ(StoredText(), "{\"Guid\": 12, broken");
}

TEST_F(ShellScreensShot, ErrorScreen) {
    OpenWindow();
    Open("Error");
    Frames(5);
    Shoot("error_screen");
    EXPECT_TRUE(Drew("This village could not be"));
    EXPECT_TRUE(Drew("Delete save and start over"));
}

TEST_F(ShellScreensShot, CurtainHalfClosed) {
    InstallAds(0.1f);
    OpenWindow();
    Open("Initial");
    // Ready after 0.1 s; the clouds close over the next 0.5 s: stop a little past halfway.
    Frames(26);
    ASSERT_NE(SceneSwitcher::View(), nullptr);
    // Mostly cloud by now, so only the blank-frame rule of the shared checker applies.
    const PixelImage image = Shoot("curtain_closing", 0.97);
    // Clouds (white) come in from both sides; the middle is still the start-up screen.
    EXPECT_GT(ShareNear(image, 0, 300, 60, 700, Rgba8{255, 255, 255, 255}, 12), 0.5);
    EXPECT_GT(ShareNear(image, image.Width - 60, 300, image.Width, 700, Rgba8{255, 255, 255, 255}, 12), 0.5);
    EXPECT_LT(ShareNear(image, 250, 300, 290, 700, Rgba8{255, 255, 255, 255}, 12), 0.5);
}

TEST_F(ShellScreensShot, DeveloperOverlay) {
    InstallAds(60.0f);
    GameStartOptions options;
    options.GameData = balance.get();
    options.Dev = true;
    RegisterGameScenes(SceneManager::Main(), options);
    OpenWindow();
    Open("Initial");
    Frames(10);
    GameHooks::Key("F1");
    Frames(10);
    Shoot("dev_overlay");
    EXPECT_TRUE(Drew("Developer"));
    EXPECT_TRUE(Drew("FPS: "));
    EXPECT_TRUE(Drew("+1000 wood"));
}

}  // namespace
}  // namespace cv::test
