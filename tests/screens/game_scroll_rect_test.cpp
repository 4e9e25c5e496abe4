// The map's zooming scroll view: offset and centre-point conversions, zoom around the middle of
// the view, one finger scrolling and a second finger zooming, and the mouse wheel.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "shell/shell_test_support.h"
#include "shell/shell_ui.h"
#include "village/game_scroll_rect.h"

namespace cv::test {
namespace {

// On the 540 x 960 screen a canvas unit is half a pixel. The view is 400 x 300 units in the
// middle of the screen (200 x 150 pixels around (270, 480)); the map is 1000 x 800 units.
constexpr Vec2 ViewSize{400.0f, 300.0f};
constexpr Vec2 MapSize{1000.0f, 800.0f};
constexpr Vec2 ViewCentre{270.0f, 480.0f};  // screen pixels

// Tests call the drag and pinch handlers directly with built events, so each step has a known
// pointer id and delta; only the wheel test goes through InputSystem. The scene is real, because
// the handlers work on the viewport and content rectangles.
class GameScrollRectTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        // The lambda only runs when the scene loads, so `scroll` and `content` stay null until the
        // pending load below has finished. It fills members through `this`, so the fixture has to
        // outlive the load.
        SceneManager::Main().Register("Map", [this](Scene& scene) {
            Node* canvas = ui::MakeCanvas(scene, "Canvas");
            RectTransform* viewport = ui::Place(ui::MakeRect(canvas, "Viewport"), {0.5f, 0.5f}, {}, ViewSize);
            viewport->node()->AddComponent<Image>();  // catches the pointer
            // The zero pivot puts the map's local origin in its lower-left corner. PointAtCentre
            // and all the expected points below are counted from there.
            content = ui::Place(ui::MakeRect(viewport->node(), "Content"), {0.0f, 0.0f}, {}, MapSize, {0.0f, 0.0f});
            scroll = viewport->node()->AddComponent<GameScrollRect>();
            scroll->SetContent(content);
        });
        SceneManager::Main().LoadScene("Map");
        SceneManager::Main().LoadPendingNow();
        Step();
    }

    // The map point (units from its lower-left corner) under the middle of the view.
    Vec2 PointAtCentre() const {
        // The local point has the content's scale divided out, so it stays in unscaled map units.
        // That lets a test compare the point before and after a zoom directly.
        Vec2 local;
        EXPECT_TRUE(content->ScreenPointToLocalPoint(ViewCentre, local));
        return local;
    }

    // PressPosition is just one step back from the position, not the place where the gesture
    // began. Begin and End pass a zero delta, which makes the two equal.
    static PointerEventData Event(int id, Vec2 position, Vec2 delta) {
        PointerEventData e;
        e.PointerId = id;
        e.Position = position;
        e.PressPosition = position - delta;
        e.Delta = delta;
        e.Dragging = true;
        return e;
    }
    void Begin(int id, Vec2 at) {
        PointerEventData e = Event(id, at, {});
        scroll->OnBeginDrag(e);
    }
    void Drag(int id, Vec2 at, Vec2 delta) {
        PointerEventData e = Event(id, at, delta);
        scroll->OnDrag(e);
    }
    void End(int id, Vec2 at) {
        PointerEventData e = Event(id, at, {});
        scroll->OnEndDrag(e);
    }
    // Finger 1 takes 20-pixel steps along x, away from finger 0 when `apart`.
    void Pinch(Vec2& at, bool apart, int steps) {
        // `at` is a reference, so the caller's finger position carries over from one call to the
        // next. The pointer id is fixed at 1: finger 0 must already be down for these drags to
        // zoom. A frame runs after each step.
        for (int i = 0; i < steps; ++i) {
            const Vec2 d{apart ? 20.0f : -20.0f, 0.0f};
            at = at + d;
            Drag(1, at, d);
            Step();
        }
    }

    GameScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

// `offset` is the normalized scroll position, 0 to 1 on each axis, and `point` is the map point
// which that offset puts under the middle of the view at `scale`.
struct OffsetCase {
    const char* name;
    float scale;
    Vec2 offset;
    Vec2 point;
};

class ScrollOffsetTest : public GameScrollRectTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(ScrollOffsetTest, OffsetsAndCentrePointsConvertBothWays) {
    const OffsetCase& c = GetParam();
    // The zoom has to come first: GetPosForScrollOffset takes no scale and uses the current one,
    // while GetScrollOffsetFor is given the scale as an argument.
    scroll->Zoom(c.scale);
    // The point is (offset * hidden length + half the view) / scale. For ZoomedIn, x is (0.25 *
    // 1600 + 200) / 2 = 300 and y is (0.5 * 1300 + 150) / 2 = 400.
    const Vec2 point = scroll->GetPosForScrollOffset(c.offset);
    EXPECT_NEAR(point.x, c.point.x, 1e-3f);
    EXPECT_NEAR(point.y, c.point.y, 1e-3f);
    // The inverse of the step above: for ZoomedIn, x is (300 * 2 - 200) / 1600 = 0.25.
    const Vec2 back = scroll->GetScrollOffsetFor(c.point, c.scale);
    EXPECT_NEAR(back.x, c.offset.x, 1e-5f);
    EXPECT_NEAR(back.y, c.offset.y, 1e-5f);

    // And the scroll view agrees: at that offset the point is under the middle of the view.
    scroll->SetNormalizedPosition(c.offset);
    EXPECT_NEAR(PointAtCentre().x, c.point.x, 0.05f);
    EXPECT_NEAR(PointAtCentre().y, c.point.y, 0.05f);
}

// Hidden length: 600 x 500 at scale 1, 1600 x 1300 at scale 2.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollOffsetTest,
                         ::testing::Values(OffsetCase{"LowerLeft", 1.0f, {0.0f, 0.0f}, {200.0f, 150.0f}},
                                           OffsetCase{"UpperRight", 1.0f, {1.0f, 1.0f}, {800.0f, 650.0f}},
                                           OffsetCase{"Between", 1.0f, {0.5f, 0.2f}, {500.0f, 250.0f}},
                                           OffsetCase{"ZoomedIn", 2.0f, {0.25f, 0.5f}, {300.0f, 400.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScrollRectTest, PointsOffTheScrollableRangeClampAndANarrowMapGivesZero) {
    // Unclamped, x would be (0 - 200) / 600, below 0, and y would be (5000 - 150) / 500 = 9.7.
    // Both end exactly on a limit, so the comparison needs no tolerance.
    const Vec2 clamped = scroll->GetScrollOffsetFor({0.0f, 5000.0f}, 1.0f);
    EXPECT_EQ(clamped.x, 0.0f);
    EXPECT_EQ(clamped.y, 1.0f);
    content->SetSizeDelta({300.0f, 800.0f});  // narrower than the view: no horizontal scroll
    // The hidden width is now 300 - 400 = -100, which has no meaningful offset, so x must come out
    // as 0. The height still scrolls: (400 - 150) / 500 = 0.5.
    const Vec2 narrow = scroll->GetScrollOffsetFor({150.0f, 400.0f}, 1.0f);
    EXPECT_EQ(narrow.x, 0.0f);
    EXPECT_NEAR(narrow.y, 0.5f, 1e-5f);
}

// `start` is a normalized offset applied at scale `from`. Each case is chosen so that the kept
// point is still reachable at scale `to`; otherwise the edge clamp would move it.
struct ZoomCase {
    const char* name;
    Vec2 start;
    float from, to;
};

class ScrollZoomTest : public GameScrollRectTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ScrollZoomTest, ZoomKeepsThePointUnderTheMiddleOfTheView) {
    const ZoomCase& c = GetParam();
    scroll->Zoom(c.from);
    scroll->SetNormalizedPosition(c.start);
    // The map point is compared, not the offset, because the offset has to change to hold the
    // point. InNearACorner starts at x 0.1, which is point 260; at scale 2 the same point needs
    // (520 - 200) / 1600 = 0.2.
    const Vec2 before = PointAtCentre();
    scroll->Zoom(c.to);
    EXPECT_FLOAT_EQ(scroll->Scale(), c.to);
    EXPECT_FLOAT_EQ(content->node()->LocalScale().y, c.to) << "uniform";
    const Vec2 after = PointAtCentre();
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
    // Half a second of frames gives any leftover scroll movement time to show up.
    StepFor(0.5);
    EXPECT_NEAR(PointAtCentre().x, before.x, 0.05f) << "and it stays there (no spring back)";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollZoomTest,
                         ::testing::Values(ZoomCase{"InFromTheMiddle", {0.5f, 0.5f}, 1.0f, 1.8f},
                                           ZoomCase{"InNearACorner", {0.1f, 0.9f}, 1.0f, 2.0f},
                                           ZoomCase{"OutFromInside", {0.4f, 0.3f}, 2.0f, 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScrollRectTest, ZoomingOutAtAnEdgeKeepsTheMapOverTheView) {
    scroll->Zoom(2.0f);
    scroll->SetNormalizedPosition({0.0f, 0.0f});
    // At scale 2 the corner puts point x = 100 under the middle. Holding it at scale 1 would need
    // the offset (100 - 200) / 600, which is negative and would bare 100 units of the view, so the
    // offset stops at 0 and the middle shows 200.
    scroll->Zoom(1.0f);
    const Vec2 n = scroll->NormalizedPosition();
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_NEAR(PointAtCentre().x, 200.0f, 0.05f) << "the point moves in rather than leave a gap";
}

TEST_F(GameScrollRectTest, OneFingerScrollsTheMap) {
    const Vec2 before = PointAtCentre();
    Begin(0, ViewCentre);
    // Ten pixels are 20 canvas units, and at scale 1 also 20 map units. The finger moves left and
    // takes the map with it, so the point under the middle grows by 20.
    Drag(0, ViewCentre + Vec2{-10.0f, 0.0f}, {-10.0f, 0.0f});
    EXPECT_EQ(scroll->DragPointerId(), 0);
    EXPECT_NEAR(PointAtCentre().x, before.x + 20.0f, 0.05f) << "the map follows the finger";
    End(0, ViewCentre + Vec2{-10.0f, 0.0f});
    EXPECT_EQ(scroll->DragPointerId(), -1);
    EXPECT_FALSE(scroll->IsDragging());
}

// `limit` is the scale that the 40 steps must end on, well past the point where the zoom stops
// changing.
struct MapPinchCase {
    const char* name;
    bool apart;
    float startScale;
    float limit;
};

class MapPinchTest : public GameScrollRectTest, public ::testing::WithParamInterface<MapPinchCase> {};

TEST_P(MapPinchTest, TheSecondFingerZoomsWithinOneAndTwoAndTheFirstHoldsStill) {
    const MapPinchCase& c = GetParam();
    scroll->Zoom(c.startScale);
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    const Vec2 finger0 = ViewCentre - Vec2{50.0f, 0.0f};
    Begin(0, finger0);
    Drag(0, finger0, {});
    // The gap to finger 0 starts at 100 pixels and grows, or starts at 1550 and shrinks by 40 * 20
    // to 750, so the fingers never cross. The far start is off the screen, which works because the
    // events go straight to the handlers.
    Vec2 finger1 = c.apart ? ViewCentre + Vec2{50.0f, 0.0f} : ViewCentre + Vec2{1500.0f, 0.0f};
    Begin(1, finger1);
    const Vec2 centre = PointAtCentre();
    float previous = scroll->Scale();
    for (int i = 0; i < 40; ++i) {
        Pinch(finger1, c.apart, 1);
        // The first finger wobbles; it must not scroll while the second zooms.
        Drag(0, finger0 + Vec2{0.0f, i % 2 == 0 ? 4.0f : 0.0f}, {0.0f, i % 2 == 0 ? 4.0f : -4.0f});
        // Equal scales are allowed because the scale stops changing once it reaches the limit.
        if (c.apart) {
            ASSERT_GE(scroll->Scale(), previous) << i;
        } else {
            ASSERT_LE(scroll->Scale(), previous) << i;
        }
        previous = scroll->Scale();
    }
    EXPECT_FLOAT_EQ(scroll->Scale(), c.limit);
    EXPECT_EQ(scroll->ZoomPointerId(), 1);
    EXPECT_NEAR(PointAtCentre().x, centre.x, 0.1f);
    EXPECT_NEAR(PointAtCentre().y, centre.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Directions, MapPinchTest,
                         ::testing::Values(MapPinchCase{"Apart", true, 1.0f, 2.0f},
                                           MapPinchCase{"Together", false, 2.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScrollRectTest, AfterTheZoomFingerLiftsTheFirstScrollsOnWithoutAJump) {
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    Vec2 finger0 = ViewCentre;
    Begin(0, finger0);
    Drag(0, finger0 + Vec2{-5.0f, 0.0f}, {-5.0f, 0.0f});
    finger0 = finger0 + Vec2{-5.0f, 0.0f};
    Vec2 finger1 = ViewCentre + Vec2{60.0f, 0.0f};
    Begin(1, finger1);
    // Ten steps widen the gap between the fingers from 65 to 265 pixels.
    Pinch(finger1, true, 10);
    // The first finger moves while the second zooms, then the second lifts.
    Drag(0, finger0 + Vec2{0.0f, -30.0f}, {0.0f, -30.0f});
    finger0 = finger0 + Vec2{0.0f, -30.0f};
    End(1, finger1);
    EXPECT_EQ(scroll->ZoomPointerId(), -1);
    const float scale = scroll->Scale();
    // The scale must be clearly above 1, or the check below could not tell a step divided by the
    // scale from an undivided one.
    ASSERT_GT(scale, 1.2f);

    const Vec2 before = PointAtCentre();
    Drag(0, finger0 + Vec2{-10.0f, 0.0f}, {-10.0f, 0.0f});
    const Vec2 after = PointAtCentre();
    // Ten pixels are 20 canvas units, which cover 20 / scale map units. The 30 pixels the finger
    // moved down during the zoom must not be added now; the y check would show them.
    EXPECT_NEAR(after.x - before.x, 20.0f / scale, 0.05f) << "it scrolls by the finger's own step";
    EXPECT_NEAR(after.y, before.y, 0.05f);
    End(0, finger0 + Vec2{-10.0f, 0.0f});
    EXPECT_EQ(scroll->DragPointerId(), -1);
}

TEST_F(GameScrollRectTest, AThirdFingerAndALoneZoomFingerDoNothing) {
    Begin(0, ViewCentre);
    Vec2 finger1 = ViewCentre + Vec2{60.0f, 0.0f};
    Begin(1, finger1);
    Pinch(finger1, true, 3);
    const float scale = scroll->Scale();
    const Vec2 centre = PointAtCentre();
    // Pointer 2 arrives while both roles are taken. If it were accepted, its 40-pixel drag would
    // scroll the map or change the zoom.
    Begin(2, {100.0f, 100.0f});
    Drag(2, {140.0f, 100.0f}, {40.0f, 0.0f});
    EXPECT_EQ(scroll->Scale(), scale);
    EXPECT_EQ(scroll->ZoomPointerId(), 1);

    // With the dragging finger gone the zoom finger has nothing to pinch against.
    End(0, ViewCentre);
    // Lifting finger 0 does not promote finger 1 to scrolling: its drags change neither scale nor
    // position, and it keeps the zoom role until its own End.
    Pinch(finger1, true, 5);
    EXPECT_EQ(scroll->Scale(), scale);
    EXPECT_NEAR(PointAtCentre().x, centre.x, 0.05f);
    End(1, finger1);
    EXPECT_EQ(scroll->ZoomPointerId(), -1);
}

TEST_F(GameScrollRectTest, TheWheelZoomsInsteadOfScrolling) {
    InputSystem& input = InputSystem::Main();
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    const Vec2 centre = PointAtCentre();
    // InputSystem takes window coordinates, hence the conversion. The pointer is off the middle on
    // purpose: a zoom around the pointer would shift the centre point.
    const Vec2 at = Screen::ScreenToWindow(ViewCentre + Vec2{30.0f, 20.0f});
    input.Wheel(at, 1.0f);
    // Starting from scale 1, a single notch leaves the scale equal to the step factor itself.
    EXPECT_NEAR(scroll->Scale(), InputSystem::WheelStepScale, 1e-5f);
    EXPECT_NEAR(PointAtCentre().y, centre.y, 0.05f) << "the wheel does not scroll the map";
    // Twenty notches each way run past the limits, so the scale must stop at 2 and then at 1. The
    // map's middle sits at offset 0.5 at every scale, so no edge clamp moves it and the centre can
    // be compared at the end.
    for (int i = 0; i < 20; ++i) input.Wheel(at, 1.0f);
    EXPECT_FLOAT_EQ(scroll->Scale(), 2.0f);
    for (int i = 0; i < 20; ++i) input.Wheel(at, -1.0f);
    EXPECT_FLOAT_EQ(scroll->Scale(), 1.0f);
    StepFor(0.5);
    EXPECT_NEAR(PointAtCentre().x, centre.x, 0.1f);
    EXPECT_NEAR(PointAtCentre().y, centre.y, 0.1f);
}

TEST_F(GameScrollRectTest, TheZoomSettingsComeFromTheWiredParamsOrTheViewsOwn) {
    EXPECT_EQ(scroll->ZoomLimits(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(scroll->ZoomSpeed(), 8.0f);
    auto* own = scroll->node()->AddComponent<GameScrollRectParams>();
    own->SetZoomLimits({0.5f, 3.0f});
    PinchEventData wheel;
    wheel.FromWheel = true;
    // The delta is big enough to overshoot either upper limit used here, so the resulting scale
    // shows which limits are in force.
    wheel.ScaleDelta = 10.0f;
    scroll->OnPinch(wheel);
    EXPECT_FLOAT_EQ(scroll->Scale(), 3.0f);

    Node* elsewhere = SceneManager::Main().ActiveScene()->CreateNode("Params");
    auto* wired = elsewhere->AddComponent<GameScrollRectParams>();
    wired->SetZoomLimits({1.0f, 1.5f});
    // Wired params win over the component on the view's own node. The same zoom-in event now
    // brings the scale down from 3 to 1.5, because the result is clamped to the new range.
    scroll->SetParams(wired);
    scroll->OnPinch(wheel);
    EXPECT_FLOAT_EQ(scroll->Scale(), 1.5f);
}

}  // namespace
}  // namespace cv::test
