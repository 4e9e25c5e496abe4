// Canvas scaling and rectangle placement by anchors, pivot, anchored position and size delta.
#include <gtest/gtest.h>

#include "engine/ui/ui_tweens.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

using RectTransformTest = SceneFixture;

// The x and y of a Rect are its lower-left corner, so the expected values count upwards from the
// bottom of the screen.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-3f) << what;
    EXPECT_NEAR(actual.h, expected.h, 1e-3f) << what;
}

// The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the screen
// divided by it. For 1920 x 1080 the ratios are 1.778 and 0.5625, so the canvas becomes 1920 /
// 0.5625 = 3413.333 wide and 1920 high. Taking the smaller ratio means the canvas is never less
// than 1080 x 1920.
TEST_F(RectTransformTest, CanvasScalesWithTheScreenMatchingTheSmallerRatio) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, {1080, 1920}},       // the default window
        {{1080, 2400}, 1.0f, {1080, 2400}},     // a taller phone: more room vertically
        {{1200, 1920}, 1.0f, {1200, 1920}},     // wider: more room horizontally
        {{720, 1280}, 2.0f / 3.0f, {1080, 1920}},
        {{1920, 1080}, 0.5625f, {3413.3333f, 1920}},  // landscape window
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        // The same canvas is used for every case, so its scale and size must follow the screen
        // without being rebuilt.
        Screen::SetSize(c.screen);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        const Vec2 size = canvas->node()->GetRectTransform()->Size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f);
        // The canvas covers the window exactly.
        ExpectRect(canvas->node()->GetRectTransform()->GetWorldRect(), {0, 0, c.screen.x, c.screen.y}, "canvas");
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // Size is the anchor span plus sizeDelta, and the pivot lies at the anchor point plus
    // anchoredPosition. In the case with margins, the width is 1080 - 40 = 1040 and the centre is
    // at 540 - 10 = 530, so the left edge is at 530 - 520 = 10, or 5 on screen. The upper-right
    // case starts at 1080 - 50 - 200 = 830, or 415 on screen.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screenRect;  // on the 540 x 960 screen (scale 0.5)
    };
    const Case cases[] = {
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400}, {50, 100, 150, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {5, 10, 520, 930}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-50, -50}, {200, 100}, {415, 885, 100, 50}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 138}, {0, 891, 540, 69}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
    };
    Node* canvas = MakeCanvas()->node();
    for (const Case& c : cases) {
        RectTransform* rt = canvas->CreateChild(c.name)->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->GetWorldRect(), c.screenRect, c.name);
        ExpectRect(rt->GetScreenRect(), c.screenRect, c.name);
    }
}

TEST_F(RectTransformTest, StretchAndOffsetsAgree) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* rt = canvas->CreateChild("Panel")->AddComponent<RectTransform>();
    // The margins are left, bottom, right, top. The right and top ones come back negative in
    // OffsetMax because it is measured from the upper-right anchor: 1080 - 10 - 30 = 1040 and 1920
    // - 20 - 40 = 1860.
    rt->Stretch(10, 20, 30, 40);
    EXPECT_EQ(rt->Size(), (Vec2{1040, 1860}));
    EXPECT_EQ(rt->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vec2{-30, -40}));
    // On a stretched rectangle this sets the resulting height, not the size delta, and leaves the
    // width alone.
    rt->SetHeight(500);
    EXPECT_EQ(rt->Size().y, 500.0f);
    EXPECT_EQ(rt->Size().x, 1040.0f);
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParents) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* parent = MakeRect(canvas, "Parent", {100, 0}, {400, 400});
    RectTransform* child = parent->node()->CreateChild("Child")->AddComponent<RectTransform>();
    // Anchored to the parent's lower-right corner. The 50 units are 25 pixels on screen, centred
    // on the corner, so the left edge is at 420 - 12.5 = 407.5.
    child->SetFixed({1, 0}, {0, 0}, {50, 50});
    // The parent's lower-right corner is 300, -200 from the canvas centre: screen 420, 380.
    ExpectRect(child->GetWorldRect(), {407.5f, 367.5f, 25, 25}, "child");
    // Resizing the parent moves the anchored child with it.
    parent->SetSizeDelta({600, 400});
    // The parent grows by 100 units on each side of its centre, which moves the corner by 50
    // pixels; the child keeps its size.
    ExpectRect(child->GetWorldRect(), {457.5f, 367.5f, 25, 25}, "child after resize");
    // A stretched child follows the parent's size.
    RectTransform* fill = parent->node()->CreateChild("Fill")->AddComponent<RectTransform>();
    fill->Stretch(0, 0, 0, 0);
    EXPECT_EQ(fill->Size(), (Vec2{600, 400}));
}

TEST_F(RectTransformTest, SizesFollowReparentingScreenChangesAndCanvasModes) {
    Canvas* canvasComponent = MakeCanvas();
    Node* canvas = canvasComponent->node();
    RectTransform* narrow = MakeRect(canvas, "Narrow", {0, 0}, {400, 100});
    RectTransform* wide = MakeRect(canvas, "Wide", {0, 0}, {600, 100});
    RectTransform* fill = narrow->node()->CreateChild("Fill")->AddComponent<RectTransform>();
    fill->Stretch();
    EXPECT_EQ(fill->Size().x, 400.0f);
    // Nothing is set on the child again after a change of parent; its stretched size has to follow
    // from the new parent alone.
    fill->node()->SetParent(wide->node(), false);
    EXPECT_EQ(fill->Size().x, 600.0f);
    fill->node()->SetParent(canvas, false);
    EXPECT_EQ(fill->Size(), (Vec2{1080, 1920}));
    Screen::SetSize({1080, 2400});
    EXPECT_EQ(fill->Size(), (Vec2{1080, 2400}));
    canvasComponent->SetRenderMode(RenderMode::WorldSpace);
    canvas->GetRectTransform()->SetSizeDelta({10, 20});
    EXPECT_EQ(fill->Size(), (Vec2{10, 20})) << "a world-space canvas is as large as it is set";
    // The node is fetched first because the component must not be used once it is destroyed. Only
    // the component goes: the node remains and is asked for it after an Update.
    Node* fillNode = fill->node();
    fill->Destroy();
    SceneManager::Main().Update(0);
    EXPECT_EQ(fillNode->GetRectTransform(), nullptr);
}

TEST_F(RectTransformTest, LocalPositionOfAUiNodeMovesItsAnchoredPosition) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* rt = canvas->CreateChild("R")->AddComponent<RectTransform>();
    rt->SetFixed({0, 1}, {30, -40}, {100, 100});
    // Anchored at the canvas's upper-left corner, -540, 960 from its centre.
    EXPECT_EQ(rt->node()->LocalPosition(), (Vec3{-510, 920, 0}));
    // Relative to the anchor at -540, 960 this is 40, -60. The z value has no counterpart in the
    // anchored position, so it has to be kept separately.
    rt->node()->SetLocalPosition({-500, 900, 7});
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{40, -60}));
    EXPECT_EQ(rt->node()->LocalPosition().z, 7.0f);
    // World position setters go the same way.
    rt->node()->SetPosition({270, 480, 0});  // the screen centre
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{540, -960}));
}

TEST_F(RectTransformTest, ScreenPointsConvertToLocalPointsThroughRotationAndScale) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* holder = MakeRect(canvas, "Holder", {0, 0}, {400, 400});
    // The quarter turn and the doubling are set on the parent, so the conversion has to undo the
    // whole chain of nodes, not just the target's own transform.
    holder->node()->SetLocalRotation(90);
    holder->node()->SetLocalScale({2, 2, 1});
    RectTransform* rt = MakeRect(holder->node(), "Target", {50, 0}, {20, 20});
    // Local (50, 0) in the holder: scaled x2 and turned: canvas (0, 100), screen (270, 530).
    Vec2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({270, 530}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 530}));
    // 30 pixels to the side are 60 canvas units, or 30 in the target's own space after the scale
    // of 2, while the target reaches only 10 from its centre.
    EXPECT_FALSE(rt->ContainsScreenPoint({300, 530}));
    // 10 local units become 20 canvas units, turned from x to y, and 10 pixels on screen: 530 + 10
    // = 540.
    const Vec2 back = rt->LocalPointToScreenPoint({10, 0});
    EXPECT_NEAR(back.x, 270.0f, 1e-3f);
    EXPECT_NEAR(back.y, 540.0f, 1e-3f);
    // Outside any canvas there is nothing to convert against.
    RectTransform* loose = ActiveScene().CreateNode("Loose")->AddComponent<RectTransform>();
    EXPECT_FALSE(loose->ScreenPointToLocalPoint({0, 0}, local));
}

TEST_F(RectTransformTest, AnchorTweensMoveTheRectangleAndDieWithIt) {
    Node* canvas = MakeCanvas()->node();
    RectTransform* rt = MakeRect(canvas, "Cloud", {-480, 0}, {100, 100});
    // Only the end value is given; the start is the current x of -480. A quarter of the way is
    // therefore -480 + 120 = -360.
    DOAnchorPosX(rt, 0.0f, 1.0f).SetEase(Ease::Linear);
    TweenManager::Main().Update(0.25f);
    EXPECT_NEAR(rt->AnchoredPosition().x, -360.0f, 1e-3f);
    TweenManager::Main().Update(0.25f);
    EXPECT_NEAR(rt->AnchoredPosition().x, -240.0f, 1e-3f);
    rt->node()->Destroy();
    // The node's destruction is carried through by this Update, and the tween must be gone with
    // it. The count covers the whole main manager, so a tween left there by anything else would
    // also fail the check.
    SceneManager::Main().Update(0.0f);
    EXPECT_EQ(TweenManager::Main().ActiveCount(), 0);
    TweenManager::Main().Update(0.25f);  // nothing touches the destroyed node
}

}  // namespace
}  // namespace cv::test
