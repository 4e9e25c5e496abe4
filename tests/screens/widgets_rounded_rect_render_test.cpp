// Rounded panels drawn by the software renderer at a small canvas scale (a landscape window
// shrinks the portrait canvas to about a quarter): the fill must be whole, with no hairline
// seams between the mesh's triangles letting the background through.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell_screenshot_support.h"
#include "village/widgets/widget_gallery.h"

namespace cv::test {
namespace {

class RoundedRectRender : public SceneShot {};

TEST_F(RoundedRectRender, SmallPanelsAreFilledWithoutSeams) {
    RegisterWidgetGallery(SceneManager::Main());
    OpenWindow(960, 540);
    SceneManager::Main().LoadScene(GallerySceneName);
    SceneManager::Main().LoadPendingNow();
    Frames(2);
    const PixelImage image = Shoot("rounded_rects_small_scale", 0.9);  // mostly sky around a small board
    for (const char* name : {"Soft", "Round", "Mixed"}) {
        const Node* shape = SceneManager::Main().Find("GalleryCanvas")->Find(name);
        ASSERT_NE(shape, nullptr) << name;
        const Rect screen = shape->GetRectTransform()->GetScreenRect();
        const Vec2 centre = Screen::ScreenToWindow(screen.Center());
        const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
        const Rgba8 fill = image.At(cx, cy);
        // Across the middle both ways, stopping two pixels short of the soft rim.
        const int halfW = static_cast<int>(screen.w * 0.5f) - 2, halfH = static_cast<int>(screen.h * 0.5f) - 2;
        int seams = 0;
        auto differs = [&](Rgba8 p) {
            return std::abs(p.r - fill.r) > 6 || std::abs(p.g - fill.g) > 6 || std::abs(p.b - fill.b) > 6;
        };
        for (int x = cx - halfW; x <= cx + halfW; ++x) seams += differs(image.At(x, cy)) ? 1 : 0;
        for (int y = cy - halfH; y <= cy + halfH; ++y) seams += differs(image.At(cx, y)) ? 1 : 0;
        EXPECT_EQ(seams, 0) << name << " has seams in its fill";
    }
}

}  // namespace
}  // namespace cv::test
