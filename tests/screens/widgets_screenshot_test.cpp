// The widget gallery rendered headless after a few seconds of life: cats have spawned, a
// button has been held, the tooltip is up. The PNG lands in build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include "shell/game_scenes.h"
#include "shell_screenshot_support.h"
#include "village/widgets/unit_view.h"
#include "village/widgets/widget_gallery.h"

namespace cv::test {
namespace {

class GalleryShot : public SceneShot {};

TEST_F(GalleryShot, EveryWidgetAtWork) {
    RegisterWidgetGallery(SceneManager::Main());
    OpenWindow();
    SceneManager::Main().LoadScene(GallerySceneName);
    SceneManager::Main().LoadPendingNow();
    Frames(2);

    // Hold the counting button for a second, tap the locked one, then ask for the tooltip.
    Node* hold = SceneManager::Main().Find("GalleryCanvas")->Find("TapOrHold");
    Node* locked = SceneManager::Main().Find("GalleryCanvas")->Find("Locked");
    Node* tooltip = SceneManager::Main().Find("GalleryCanvas")->Find("ShowTooltip");
    ASSERT_TRUE(hold && locked && tooltip);
    InputSystem& input = InputSystem::Main();
    input.PointerDown(0, WindowPointOf(hold));
    Frames(60);
    input.PointerUp(0, WindowPointOf(hold));
    Tap(locked);
    Frames(200);
    Tap(tooltip);
    Frames(20);

    const PixelImage image = Shoot("widget_gallery");
    EXPECT_TRUE(Drew("Widget gallery"));
    EXPECT_TRUE(Drew("Repeats: 5") || Drew("Repeats: 4")) << "the hold repeated";
    EXPECT_TRUE(Drew("Locked taps: 1"));
    EXPECT_TRUE(Drew("Cats love a good nap"));
    EXPECT_GE(SceneManager::Main().FindObjectsOfType<UnitView>().size(), 1u)
        << "cats walk in the village strip";
}

}  // namespace
}  // namespace cv::test
