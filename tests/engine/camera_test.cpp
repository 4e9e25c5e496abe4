// The orthographic camera: conversions between world and screen, view size, the main camera.
#include <gtest/gtest.h>

#include "engine/ui/ui_tweens.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

using CameraTest = SceneFixture;

// The scale is screen height / (2 * size) pixels per unit, and the camera's position maps to the
// middle of the screen. With height 960 and size 10 that is 48, so world x = 5 lands at 270 + 5 *
// 48 = 510.
TEST_F(CameraTest, WorldAndScreenPointsConvertBothWays) {
    struct Case {
        Vec2 screenSize;
        Vec3 cameraPosition;
        float size;
        Vec3 world;
        Vec2 screen;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, -10}, 10, {0, 0, 0}, {270, 480}},
        {{540, 960}, {0, 0, -10}, 10, {5, 10, 0}, {510, 960}},      // 48 pixels per unit
        {{540, 960}, {0, 0, -10}, 10, {-5.625f, -10, 0}, {0, 0}},   // the lower-left corner
        {{1080, 1920}, {3, -2, 0}, 8, {3, -2, 0}, {540, 960}},
        {{1080, 1920}, {3, -2, 0}, 8, {4, 0, 0}, {660, 1200}},      // 120 pixels per unit
        {{1920, 1080}, {10, 10, 0}, 12, {10, 22, 3}, {960, 1080}},  // landscape: size is half the height
    };
    Node* n = ActiveScene().CreateNode("Camera");
    Camera* camera = n->AddComponent<Camera>();
    // One camera serves all cases, so conversions must follow every change of screen, position and
    // size; a scale kept from the previous case would fail.
    for (const Case& c : cases) {
        Screen::SetSize(c.screenSize);
        n->SetLocalPosition(c.cameraPosition);
        camera->SetOrthographicSize(c.size);
        const Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_EQ(s.z, c.world.z) << "depth passes through";
        // Only x and y are compared, because a screen point carries no depth.
        const Vec3 w = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        EXPECT_NEAR(camera->UnitsPerPixel(), 2 * c.size / c.screenSize.y, 1e-6f);
    }
}

TEST_F(CameraTest, ViewRectCoversTheScreen) {
    Screen::SetSize({540, 960});
    Node* n = ActiveScene().CreateNode("Camera");
    n->SetLocalPosition({2, 3, 0});
    Camera* camera = n->AddComponent<Camera>();
    camera->SetOrthographicSize(8);
    // The height is 2 * 8 = 16 and the width 16 * 540 / 960 = 9. The rectangle starts at its
    // lower-left corner, half of each below the camera's position.
    const Rect r = camera->ViewRect();
    EXPECT_NEAR(r.w, 9.0f, 1e-4f);
    EXPECT_NEAR(r.h, 16.0f, 1e-4f);
    EXPECT_NEAR(r.x, 2 - 4.5f, 1e-4f);
    EXPECT_NEAR(r.y, 3 - 8.0f, 1e-4f);
    EXPECT_NEAR(camera->Aspect(), 0.5625f, 1e-6f);
    camera->SetOrthographicSize(-1);
    EXPECT_GT(camera->OrthographicSize(), 0.0f) << "a size of 0 or less would divide by zero";
}

TEST_F(CameraTest, MainIsTheLatestEnabledCamera) {
    // With no camera in the scene Main is null, so callers must allow for that.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = ActiveScene().CreateNode("First")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    Camera* second = ActiveScene().CreateNode("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), second);
    // Switching off the node takes its camera out of the choice, and the earlier one steps in.
    second->node()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    second->node()->SetActive(true);
    EXPECT_EQ(Camera::Main(), second);
    second->node()->Destroy();
    // The check comes after an update, so it says nothing about what Main returns directly after
    // Destroy.
    SceneManager::Main().Update(0.0f);
    EXPECT_EQ(Camera::Main(), first);
}

TEST_F(CameraTest, OrthoSizeTweenZoomsTheCamera) {
    Camera* camera = ActiveScene().CreateNode("Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(12);
    // Going from 12 to 8 in 2 seconds with linear easing passes 10 after one second. Time moves
    // only through the Update calls here, so the result does not depend on the machine's speed.
    DOOrthoSize(camera, 8, 2.0f).SetEase(Ease::Linear);
    TweenManager::Main().Update(1.0f);
    EXPECT_NEAR(camera->OrthographicSize(), 10.0f, 1e-4f);
    TweenManager::Main().Update(1.0f);
    EXPECT_NEAR(camera->OrthographicSize(), 8.0f, 1e-4f);
}

}  // namespace
}  // namespace cv::test
