// The scroll view: normalized position, dragging, elastic edges, inertia, clamping, the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

// A 400 x 400 viewport at the canvas centre with a 400 x 1000 content hanging from its top.
class ScrollRectTest : public SceneFixture {
protected:
    // The content's anchors span the viewport's width and its size delta adds nothing, so it is
    // 400 wide and has no horizontal room. Its 1000 units of height leave 1000 - 400 = 600 units
    // to scroll, the figure behind the limits in these tests. The subscription comes after the
    // configuration calls, so changes raised during those calls are not counted.
    void SetUp() override {
        SceneFixture::SetUp();
        Node* canvas = MakeCanvas()->node();
        Image* view = MakeImage(canvas, "Scroll", {0, 0}, {400, 400});
        view->node()->AddComponent<RectMask2D>();
        scroll = view->node()->AddComponent<ScrollRect>();
        content = view->node()->CreateChild("Content")->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->OnValueChanged.Subscribe([this](Vec2 v) {
            ++changes;
            last = v;
        });
        input.Reset();
    }

    // Drags from the viewport centre by `dy` window pixels (negative: finger up), in steps,
    // stepping the scroll view one frame between moves.
    void Drag(float dy, int steps, bool release = true) {
        // Window pixels are half as many as canvas units here: 100 pixels move the content 200
        // units.
        const Vec2 start = WindowOf({0, 0});
        input.PointerDown(0, start);
        for (int i = 1; i <= steps; ++i) {
            // Each position is worked out from the start instead of added to the last one, so
            // rounding does not build up. With dy -100 and 5 steps the offsets are -20, -40, -60,
            // -80 and -100.
            input.PointerMove(0, start + Vec2{0, dy * static_cast<float>(i) / static_cast<float>(steps)});
            scroll->Step(1.0f / 60.0f);
        }
        // Without the release the pointer stays down, which lets a test read a stretched position
        // before the spring pulls it back.
        if (release) input.PointerUp(0, start + Vec2{0, dy});
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    InputSystem input;
    int changes = 0;
    Vec2 last;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentRange) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "the top shows first";
    struct Case {
        float normalized;
        float anchoredY;
    };
    // The anchored y is (1 - normalized) * 600, so 0.25 gives 450. The content starts at 1 and no
    // row repeats the position before it, so each call is a real change and the count below comes
    // to four.
    const Case cases[] = {{0.0f, 600.0f}, {0.25f, 450.0f}, {1.0f, 0.0f}, {0.5f, 300.0f}};
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->AnchoredPosition().y, c.anchoredY, 1e-3f) << c.normalized;
        EXPECT_NEAR(scroll->NormalizedPosition().y, c.normalized, 1e-4f);
        EXPECT_NEAR(last.y, c.normalized, 1e-4f);
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f) << "no horizontal room";
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFinger) {
    Drag(-100, 5);  // finger up 100 pixels = 200 canvas units
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 1e-3f);
    EXPECT_GT(changes, 0);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, ElasticEdgesStretchAndSpringBack) {
    // The drag is held, so the first check sees the stretch alone; letting go afterwards starts
    // the spring.
    Drag(50, 5, false);  // finger down 100 canvas units past the top
    // The rubber band gives back part of the overshoot: 100 - 400 * (1 - 1 / (1 + 0.1375)).
    EXPECT_NEAR(content->AnchoredPosition().y, -48.352f, 1e-2f);
    input.PointerUp(0, WindowOf({0, 0}) + Vec2{0, 50});
    // 120 frames are two seconds. The position may still be up to a unit off, but the velocity
    // must be exactly zero, so the spring has to come to a definite stop.
    for (int i = 0; i < 120; ++i) scroll->Step(1.0f / 60.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1.0f);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdge) {
    scroll->SetMovementType(MovementType::Clamped);
    Drag(50, 5);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
    // 1000 pixels ask for 2000 units, far more than the 600 there are, so the content stops at the
    // bottom edge.
    Drag(-1000, 10);
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndSlowsDown) {
    // 60 pixels give 120 units, well inside the 600-unit range, so no edge affects the release
    // speed. Each of the six moves covers 20 units in a sixtieth of a second, about 1200 units per
    // second.
    Drag(-60, 6);
    const float released = content->AnchoredPosition().y;
    ASSERT_NEAR(released, 120.0f, 1e-3f);
    const float v0 = scroll->Velocity().y;
    EXPECT_GT(v0, 100.0f);
    scroll->Step(0.5f);
    EXPECT_GT(content->AnchoredPosition().y, released) << "it glides on";
    // The speed keeps the fraction 0.135 per second, so half a second leaves its square root,
    // about 0.367 of v0, even when taken as one long step.
    EXPECT_NEAR(scroll->Velocity().y, v0 * std::pow(0.135f, 0.5f), 1e-2f);
    // Ten more seconds. Decay by a factor only approaches zero, so the exact comparison below
    // needs small speeds to be cut to zero.
    for (int i = 0; i < 600; ++i) scroll->Step(1.0f / 60.0f);
    EXPECT_EQ(scroll->Velocity().y, 0.0f) << "and stops";
    const float rest = content->AnchoredPosition().y;
    EXPECT_LE(rest, 600.0f + 1.0f);
    // A new press stops a glide at once.
    scroll->SetVelocity({0, 500});
    input.PointerDown(0, WindowOf({0, 0}));
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
    input.PointerUp(0, WindowOf({0, 0}));
}

TEST_F(ScrollRectTest, WheelScrollsAndTweensMoveTheNormalizedPosition) {
    scroll->SetMovementType(MovementType::Clamped);
    input.Wheel(WindowOf({0, 0}), -2.0f);  // two steps towards the user: further down the list
    EXPECT_NEAR(content->AnchoredPosition().y, 2 * scroll->ScrollSensitivity(), 1e-3f);
    // Ten steps back are more than the two steps taken down, so the content meets the top edge.
    input.Wheel(WindowOf({0, 0}), 10.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f) << "clamped at the top";
    // Four quarter-second updates fill the tween's one second; the fifth runs past its end, and
    // the position must still be the target, the bottom at y 600.
    DONormalizedPos(scroll, {0, 0}, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) TweenManager::Main().Update(0.25f);
    TweenManager::Main().Update(0.25f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 1e-2f);
}

}  // namespace
}  // namespace cv::test
