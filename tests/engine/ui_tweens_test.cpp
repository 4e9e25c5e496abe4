// Tween shortcuts on nodes and UI elements: they move what they name, end exactly at their
// targets, and stop with their target.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

using UiTweensTest = SceneFixture;

// Splits the time into equal updates of the shared manager: 0.6 seconds in 6 steps is 0.1 each.
void AdvanceTweens(float seconds, int steps) {
    for (int i = 0; i < steps; ++i) TweenManager::Main().Update(seconds / static_cast<float>(steps));
}

TEST_F(UiTweensTest, ShortcutsReachTheirTargets) {
    Node* canvas = MakeCanvas()->node();
    Image* image = MakeImage(canvas, "Panel", {0, 0}, {100, 100});
    Node* n = image->node();
    CanvasGroup* group = n->AddComponent<CanvasGroup>();
    DOFade(group, 0.0f, 0.5f);
    DOFade(image, 0.25f, 0.5f);
    // This tween and the fade above both write the image's alpha. They aim at the same 0.25, so
    // the final colour does not depend on which writes last.
    DOColor(image, Color{1, 0, 0, 0.25f}, 0.5f);
    DOScale(n, 2.0f, 0.5f);
    DOLocalRotate(n, 30, 0.5f);
    DOSizeDelta(image->GetRectTransform(), {300, 50}, 0.5f);
    // Runs past the half-second durations, so the values below are final ones; the exact
    // comparisons require each tween to land on its target without rounding error.
    AdvanceTweens(0.6f, 6);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(n->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(n->LocalRotation(), 30.0f);
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), (Vec2{300, 50}));

    Node* world = ActiveScene().CreateNode("Cloud");
    world->SetLocalPosition({1, 2, 3});
    DOLocalMove(world, {4, 5, 6}, 1.0f).SetEase(Ease::Linear);
    AdvanceTweens(0.5f, 1);
    // Halfway from 1 to 4 on a linear ease is 2.5.
    EXPECT_NEAR(world->LocalPosition().x, 2.5f, 1e-4f);
    AdvanceTweens(0.5f, 1);
    EXPECT_EQ(world->LocalPosition(), (Vec3{4, 5, 6}));
    DOMove(world, {0, 0, 0}, 0.2f);
    AdvanceTweens(0.3f, 3);
    EXPECT_EQ(world->Position(), (Vec3{0, 0, 0}));
}

TEST_F(UiTweensTest, PunchScaleShakesAndEndsWhereItStarted) {
    Node* n = ActiveScene().CreateNode("Icon");
    n->SetLocalScale({1, 1, 5});
    DOPunchScale(n, {0.1f, 0.1f, 0.1f}, 0.1f, 2, 0.5f);
    // A fifth of the 0.1-second punch, so the swing is still under way.
    TweenManager::Main().Update(0.02f);
    EXPECT_NE(n->LocalScale().x, 1.0f) << "it swings";
    // Well past the end. The punch also names z, and the scale must come back to exactly 1, 1, 5.
    AdvanceTweens(0.2f, 10);
    EXPECT_EQ(n->LocalScale(), (Vec3{1, 1, 5})) << "z is left alone";
}

TEST_F(UiTweensTest, KillingTheTargetStopsItsTweens) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* cloud = MakeRect(canvas, "Cloud", {0, 0}, {100, 100});
    DOAnchorPos(cloud, {480, 0}, 1.0f);
    DOAnchorPosY(cloud, 100, 1.0f);
    AdvanceTweens(0.5f, 1);
    const Vec2 halfway = cloud->AnchoredPosition();
    // Both tweens belong to the same element, so one call ends both and returns how many it ended.
    EXPECT_EQ(TweenManager::Main().KillTarget(cloud), 2);
    AdvanceTweens(1.0f, 2);
    EXPECT_EQ(cloud->AnchoredPosition(), halfway);
    // A null target makes an empty handle, not a crash.
    EXPECT_FALSE(DOAnchorPos(nullptr, {0, 0}, 1.0f).IsActive());
    // The cast picks the CanvasGroup overload, since a bare null would not say which DOFade is
    // meant.
    EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 0, 1.0f).IsActive());
}

}  // namespace
}  // namespace cv::test
