// The village camera: one-finger drags and their glide, two-finger zoom, the mouse wheel, the
// ground's edges, gliding to a target and the locks of glides and zoom-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/input/input_system.h"
#include "engine/input/world_collider.h"
#include "engine/platform/sdl_input_translator.h"
#include "shell/shell_test_support.h"
#include "shell_screenshot_support.h"
#include "village/camera_controller.h"
#include "village/ground_view_controller.h"
#include "village/location_visual_controller.h"

namespace cv::test {
namespace {

// 540 x 960 screen, size 10: 1/48 world unit per pixel, the view is 11.25 x 20 units.
constexpr float StartSize = 10.0f;
// 20 units over 960 pixels. A drag of 48 pixels is therefore one world unit, which is why the
// tests use multiples of 48.
constexpr float UnitsPerPixel = 1.0f / 48.0f;
// Centred on the origin, so the ground ends at 20 units to either side and 30 up and down.
constexpr Vec2 GroundSize{40.0f, 60.0f};
// Where the camera may stand at size 10 on that ground.
constexpr float MaxX = 20.0f - 5.625f;
// The camera's middle has to stay half a view from the edge: 5.625 units across, which leaves
// 14.375, and 10 units up and down, which leaves 20.
constexpr float MaxY = 30.0f - 10.0f;
// Tolerance in world units, about a twentieth of a pixel at the starting size.
constexpr float Near = 1e-3f;

// Fixture with a camera, a ground and a target. Most tests call the controller's drag handlers
// directly, so each event has exactly the finger and distance they name; the tests of the wheel
// and of real pointers go through the InputSystem.
class CameraControllerTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        SceneManager::Main().Register("Village", [this](Scene& scene) {
            Node* cameraNode = scene.CreateNode("Camera");
            cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
            camera = cameraNode->AddComponent<Camera>();
            camera->SetOrthographicSize(StartSize);
            controller = cameraNode->AddComponent<CameraController>();

            Node* groundNode = scene.CreateNode("Ground");
            ground = groundNode->AddComponent<SpriteRenderer>();
            ground->SetSize(GroundSize);
            // Covers the whole ground, so pointers sent through the InputSystem land on it
            // wherever the view stands.
            groundNode->AddComponent<WorldCollider>()->SetSize(GroundSize);
            groundView = groundNode->AddComponent<GroundViewController>();
            target = scene.CreateNode("Target");
        });
        SceneManager::Main().LoadScene("Village");
        SceneManager::Main().LoadPendingNow();
        // The ground and the controller exist only once the scene has loaded, so the borders are
        // set after it.
        controller->SetBorders(ground);
        Step();
    }

    // A drag event as the controller receives it, already past the point where a press turns into
    // a drag. The delta is in screen pixels.
    static PointerEventData Event(int id, Vec2 position, Vec2 delta) {
        PointerEventData e;
        e.PointerId = id;
        e.Position = position;
        e.Delta = delta;
        e.PressPosition = position;
        e.Dragging = true;
        return e;
    }
    void Drag(int id, Vec2 position, Vec2 delta) {
        PointerEventData e = Event(id, position, delta);
        controller->OnDrag(e);
    }
    void EndDrag(int id) {
        // Lifting carries no movement, so the glide has to come from the last drag and not from
        // this event.
        PointerEventData e = Event(id, {}, {});
        controller->OnEndDrag(e);
    }
    // Finger 0 starts a drag at the middle of the screen without moving the view.
    void HoldFirstFinger() { Drag(0, {270.0f, 480.0f}, {}); }
    // Finger 1 moves 20 px along x from `from`: away from finger 0 when `apart`.
    void MoveSecondFinger(float& x, bool apart) {
        // Moves by 20 pixels. The position is updated before the event is sent, so position and
        // delta agree, and the caller's x is ready for the next call.
        const float step = apart ? 20.0f : -20.0f;
        x += step;
        Drag(1, {x, 480.0f}, {step, 0.0f});
    }

    Vec2 CameraAt() const { return camera->node()->Position().xy(); }
    float Size() const { return camera->OrthographicSize(); }
    // The tests think in screen positions while the InputSystem takes window positions.
    static Vec2 Window(Vec2 screen) { return Screen::ScreenToWindow(screen); }

    Camera* camera = nullptr;
    CameraController* controller = nullptr;
    SpriteRenderer* ground = nullptr;
    GroundViewController* groundView = nullptr;
    Node* target = nullptr;
};

// One direction to push the view in. The finger's step and the camera's edge have opposite signs,
// because the ground follows the finger.
struct EdgeCase {
    const char* name;
    Vec2 fingerStep;  // pixels per drag event
    Vec2 edge;        // where the camera ends
};

class CameraEdgeTest : public CameraControllerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CameraEdgeTest, ADragTowardsAnEdgeStopsAtTheGroundsEdge) {
    const EdgeCase& c = GetParam();
    // A single step stays well inside the limits. 48 pixels to the right move the camera one unit
    // to the left, and the diagonal's 96 move it two on each axis.
    Drag(0, {270.0f, 480.0f}, c.fingerStep);
    Step();
    // The view moves against the finger by the finger's distance in world units.
    EXPECT_NEAR(CameraAt().x, -c.fingerStep.x * UnitsPerPixel, Near);
    EXPECT_NEAR(CameraAt().y, -c.fingerStep.y * UnitsPerPixel, Near);
    // Together with the first that is 61 steps, at least 61 units on each axis that moves, where
    // the limits are 14.375 and 20.
    for (int i = 0; i < 60; ++i) {
        Drag(0, {270.0f, 480.0f}, c.fingerStep);
        Step();
    }
    EXPECT_NEAR(CameraAt().x, c.edge.x, Near);
    EXPECT_NEAR(CameraAt().y, c.edge.y, Near);
    // If the target ran on beyond the edge, a drag back would seem dead until it had made up the
    // surplus.
    EXPECT_NEAR(controller->TargetPosition().x, c.edge.x, Near) << "the target itself is held at the edge";
    EXPECT_FLOAT_EQ(camera->node()->Position().z, -10.0f);

    // Released there, the glide pushes on but the view stays at the edge.
    EndDrag(0);
    // The last step is still in the glide, so the limit has to work without a finger as well.
    StepFor(1.0);
    EXPECT_NEAR(CameraAt().x, c.edge.x, Near);
    EXPECT_NEAR(CameraAt().y, c.edge.y, Near);
}

// The diagonal case reaches both limits at once, which shows that the axes are held separately.
INSTANTIATE_TEST_SUITE_P(Edges, CameraEdgeTest,
                         ::testing::Values(EdgeCase{"FingerRight", {48.0f, 0.0f}, {-MaxX, 0.0f}},
                                           EdgeCase{"FingerLeft", {-48.0f, 0.0f}, {MaxX, 0.0f}},
                                           EdgeCase{"FingerUp", {0.0f, 48.0f}, {0.0f, -MaxY}},
                                           EdgeCase{"FingerDown", {0.0f, -48.0f}, {0.0f, MaxY}},
                                           EdgeCase{"Diagonal", {-96.0f, -96.0f}, {MaxX, MaxY}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, AViewWiderThanTheGroundShowsItCentred) {
    // Half the view is 5.625 by 10 and half the ground 4 by 6, so no position keeps the view
    // inside. The middle is the only sensible place.
    ground->SetSize({8.0f, 12.0f});  // narrower and shorter than the 11.25 x 20 view
    // 480 pixels would be 10 units on each axis if the limits let them through.
    Drag(0, {270.0f, 480.0f}, {480.0f, 480.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, 0.0f, Near);
    EXPECT_NEAR(CameraAt().y, 0.0f, Near);
    // Only the axis that fits stays free: a ground as wide as the view but tall still scrolls.
    ground->SetSize({8.0f, 60.0f});
    // 200 pixels are about 4.2 units, well below the limit of 20 on this axis, so the camera
    // should move freely.
    Drag(0, {270.0f, 480.0f}, {0.0f, -200.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, 0.0f, Near);
    EXPECT_GT(CameraAt().y, 1.0f);
}

// The same finger speed at two frame rates: 24 pixels in a sixtieth of a second and 48 in a
// thirtieth are both 1440 pixels a second.
struct GlideCase {
    const char* name;
    float dt;
    float fingerStep;  // the same finger speed: pixels per frame at that rate
};

class CameraGlideTest : public CameraControllerTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(CameraGlideTest, AReleasedDragGlidesOnAndSlowsEveryFrame) {
    const GlideCase& c = GetParam();
    Step(c.dt);
    Drag(0, {270.0f, 480.0f}, {-c.fingerStep, 0.0f});
    Step(c.dt);
    const float stepWorld = c.fingerStep * UnitsPerPixel;
    EXPECT_NEAR(CameraAt().x, stepWorld, Near);
    // A frame without a drag event while the finger rests on the screen must not move the view.
    Step(c.dt);
    EXPECT_NEAR(CameraAt().x, stepWorld, Near) << "no glide while the finger is still down";

    EndDrag(0);
    std::vector<float> steps;
    float last = CameraAt().x;
    for (int i = 0; i < 5; ++i) {
        Step(c.dt);
        steps.push_back(CameraAt().x - last);
        last = CameraAt().x;
    }
    // The glide keeps nine tenths of its speed for each sixtieth of a second. A frame at 30 per
    // second covers two of them and keeps 0.81.
    const float keptPerFrame = std::pow(0.9f, c.dt * 60.0f);
    EXPECT_NEAR(steps[0], stepWorld, Near) << "the first frame after release goes the drag's last step";
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i] / steps[i - 1], keptPerFrame, 1e-3f) << i;

    // The glide goes on for the same time at any frame rate and comes to rest.
    StepFor(1.0, c.dt);
    // The five frames measured above and then a full second, which is sixty sixtieths at either
    // rate.
    const float expected = stepWorld * std::pow(keptPerFrame, 5.0f) * std::pow(0.9f, 60.0f);
    // Compared as a ratio, since at 60 frames the expected step is only about 0.0005 units. A
    // difference that small would pass within Near even if the slowing were wrong.
    EXPECT_NEAR(controller->Delta().x / expected, 1.0f, 0.01f);
    StepFor(5.0, c.dt);
    // Exactly zero, and not merely small. Multiplying by 0.9 would still leave a tiny rest after
    // this time, so the controller has to end the glide itself.
    EXPECT_EQ(controller->Delta().x, 0.0f);
    const float rest = CameraAt().x;
    Step(c.dt);
    EXPECT_EQ(CameraAt().x, rest);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CameraGlideTest,
                         ::testing::Values(GlideCase{"At60", 1.0f / 60.0f, 24.0f}, GlideCase{"At30", 1.0f / 30.0f, 48.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, AFastGlideEndsAtTheGroundsEdge) {
    // 200 pixels are about 4.2 units a frame. Slowing by a tenth each time, the glide would cover
    // some 40 units if nothing stopped it at 14.375.
    Drag(0, {270.0f, 480.0f}, {-200.0f, 0.0f});
    EndDrag(0);
    StepFor(3.0);
    EXPECT_NEAR(CameraAt().x, MaxX, Near);
    EXPECT_NEAR(CameraAt().y, 0.0f, Near);
}

// Which way the second finger moves and the size the zoom has to stop at. The camera starts at 10,
// between the two limits of 8 and 12.
struct PinchCase {
    const char* name;
    bool apart;
    float startX;  // finger 1's start, pixels
    float limit;
};

class CameraPinchTest : public CameraControllerTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(CameraPinchTest, TheSecondFingerZoomsWithinTheLimits) {
    const PinchCase& c = GetParam();
    HoldFirstFinger();
    float x = c.startX;
    float previous = Size();
    // 150 moves of 20 pixels make 3000, enough to reach either limit and then keep pushing against
    // it.
    for (int i = 0; i < 150; ++i) {
        MoveSecondFinger(x, c.apart);
        Step();
        if (c.apart) {
            ASSERT_LE(Size(), previous) << "moving apart zooms in (" << i << ")";
        } else {
            ASSERT_GE(Size(), previous) << "moving together zooms out (" << i << ")";
        }
        // The size may stand still at the limit but must not turn back, so every step is compared
        // with the one before.
        previous = Size();
    }
    EXPECT_FLOAT_EQ(Size(), c.limit);
    // The second finger holds the zoom, and while it does the view does not count as being
    // dragged.
    EXPECT_EQ(controller->PointerZoomId(), 1);
    EXPECT_FALSE(controller->IsDragging());
}

// Finger 0 stands at x 270. The far start of 4270 leaves finger 1 at 1270 after its 3000 pixels,
// so the two never pass each other, which would turn the zoom round.
INSTANTIATE_TEST_SUITE_P(Directions, CameraPinchTest,
                         ::testing::Values(PinchCase{"Apart", true, 370.0f, 8.0f},
                                           PinchCase{"Together", false, 4270.0f, 12.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, WhileASecondFingerZoomsTheFirstHoldsTheView) {
    // One unit to the right, so a later movement of the view is easy to tell from the start.
    Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
    Step();
    ASSERT_NEAR(CameraAt().x, 1.0f, Near);
    float x = 400.0f;
    MoveSecondFinger(x, true);
    EXPECT_EQ(controller->Delta().x, 0.0f) << "the zoom stops the glide";
    // The first finger goes on moving by what would be five more units. With a second finger down,
    // neither the camera nor its target may follow.
    for (int i = 0; i < 5; ++i) {
        Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
        Step();
    }
    EXPECT_NEAR(CameraAt().x, 1.0f, Near);
    EXPECT_NEAR(controller->TargetPosition().x, 1.0f, Near);

    // Lifting the second finger gives up only the zoom. The first is still down and keeps the
    // drag, so it needs no new press.
    EndDrag(1);
    EXPECT_EQ(controller->PointerZoomId(), -1);
    EXPECT_EQ(controller->PointerDragId(), 0);
    // The zoom changed the size, so 48 pixels are no longer exactly one unit.
    const float step = 48.0f * camera->UnitsPerPixel();  // at the new zoom
    Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, 1.0f + step, Near) << "dragging works again";
    EXPECT_TRUE(controller->IsDragging());
}

TEST_F(CameraControllerTest, WhenTheDraggingFingerLiftsFirstTheOtherDoesNothingUntilLifted) {
    HoldFirstFinger();
    float x = 400.0f;
    MoveSecondFinger(x, true);
    Step();
    // The finger that dragged is gone while the zoom still belongs to finger 1. The drag is free
    // for the next finger that moves.
    EndDrag(0);
    EXPECT_EQ(controller->PointerDragId(), -1);
    const float size = Size();
    const Vec2 at = CameraAt();

    for (int i = 0; i < 10; ++i) {
        // Alternately away and back, and with a vertical move as well, so a stray zoom or drag
        // would show in one of the values below.
        MoveSecondFinger(x, i % 2 == 0);
        Drag(1, {x, 480.0f}, {0.0f, 30.0f});
        Step();
    }
    // Finger 1 now holds both parts. In that state it does nothing, so a view that was just zoomed
    // does not jump when one finger is lifted early.
    EXPECT_EQ(controller->PointerDragId(), 1) << "the remaining finger took the drag";
    EXPECT_EQ(controller->PointerZoomId(), 1);
    // Compared exactly, because nothing at all may have changed.
    EXPECT_EQ(Size(), size);
    EXPECT_EQ(CameraAt().x, at.x);
    EXPECT_EQ(CameraAt().y, at.y);

    // Lifting the finger that holds both parts frees both, or the next finger would be ignored.
    EndDrag(1);
    EXPECT_EQ(controller->PointerDragId(), -1);
    EXPECT_EQ(controller->PointerZoomId(), -1);
    const float step = 48.0f * camera->UnitsPerPixel();
    Drag(2, {270.0f, 480.0f}, {-48.0f, 0.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, at.x + step, Near) << "a new finger drags again";
}

TEST_F(CameraControllerTest, AThirdFingerNeitherDragsNorZooms) {
    HoldFirstFinger();
    float x = 400.0f;
    MoveSecondFinger(x, true);
    const float size = Size();
    // Both parts are taken by fingers 0 and 1, so this event has to leave them as they are.
    Drag(2, {100.0f, 100.0f}, {-40.0f, -40.0f});
    Step();
    EXPECT_EQ(Size(), size);
    EXPECT_EQ(controller->PointerZoomId(), 1);
    EXPECT_NEAR(CameraAt().x, 0.0f, Near);
}

// Where the target stands and where the camera should come to rest, after the raise and the limits
// have been applied.
struct CenterCase {
    const char* name;
    Vec2 target;
    Vec2 expected;
};

class CameraCenterTest : public CameraControllerTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(CameraCenterTest, CenterGlidesToTheTargetRaisedAboveTheMiddleAndClamped) {
    const CenterCase& c = GetParam();
    // The target gets a depth of its own, 3, to show that it does not reach the camera.
    target->SetLocalPosition({c.target, 3.0f});
    controller->Center(target, 0.5f);
    // Half of the glide's time, so the lock must still be on and the camera still short of its
    // place.
    StepFor(0.25);
    EXPECT_FALSE(controller->CanMove());
    EXPECT_GT(Vec2::Distance(CameraAt(), c.expected), 0.01f) << "still on the way";
    StepFor(0.25);
    // One more frame, so the check does not hang on which frame the glide ends in.
    Step();
    EXPECT_TRUE(controller->CanMove());
    EXPECT_NEAR(CameraAt().x, c.expected.x, Near);
    EXPECT_NEAR(CameraAt().y, c.expected.y, Near);
    EXPECT_FLOAT_EQ(camera->node()->Position().z, -10.0f) << "the camera keeps its depth";
    // After the glide the controller places the camera every frame again. If its target differed
    // from the glide's end, the view would jump here.
    StepFor(0.5);
    EXPECT_NEAR(CameraAt().x, c.expected.x, Near) << "the per-frame placement agrees with the glide's end";
    EXPECT_NEAR(CameraAt().y, c.expected.y, Near);
}

// The target sits 0.15 of the 20-unit view (3 units) above the middle.
INSTANTIATE_TEST_SUITE_P(Targets, CameraCenterTest,
                         ::testing::Values(CenterCase{"Inside", {3.0f, 4.0f}, {3.0f, 1.0f}},
                                           CenterCase{"NearTheTopRightCorner", {19.0f, 29.0f}, {MaxX, MaxY}},
                                           CenterCase{"BelowTheBottom", {-2.0f, -25.0f}, {-2.0f, -MaxY}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, CenterWithoutDurationPlacesAtOnceAndStopsAGlide) {
    // Released while moving two units a frame, so a glide is under way when Center is called.
    Drag(0, {270.0f, 480.0f}, {-96.0f, 0.0f});
    EndDrag(0);
    Step();
    target->SetLocalPosition({-5.0f, 5.0f, 0.0f});
    controller->Center(target, 0.0f);
    // Checked without a frame in between, since a duration of 0 has to act within the call. The
    // target's height of 5 less the 3 units gives 2.
    EXPECT_NEAR(CameraAt().x, -5.0f, Near);
    EXPECT_NEAR(CameraAt().y, 2.0f, Near);
    EXPECT_TRUE(controller->CanMove());
    StepFor(0.5);
    EXPECT_NEAR(CameraAt().x, -5.0f, Near) << "the earlier glide does not carry the view off";
}

TEST_F(CameraControllerTest, CenterAndZoomInLockDraggingUntilDone) {
    target->SetLocalPosition({5.0f, 8.0f, 0.0f});
    controller->Center(target, 0.5f);
    Step();
    // Taken during the glide, to see that the drag that follows does not shift it.
    const Vec3 goal = controller->TargetPosition();
    Drag(0, {270.0f, 480.0f}, {-96.0f, 0.0f});
    EXPECT_EQ(controller->TargetPosition().x, goal.x) << "drags are ignored during the glide";
    // The ignored drag must not claim the finger either, or a stale pointer would be left behind
    // when the lock ends.
    EXPECT_EQ(controller->PointerDragId(), -1);
    StepFor(0.5);
    Step();
    ASSERT_TRUE(controller->CanMove());
    Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
    Step();
    // The glide ended at x 5, and 48 pixels add one unit.
    EXPECT_NEAR(CameraAt().x, 6.0f, Near);
    EndDrag(0);

    // The finger has just been lifted, so a glide is pending when the zoom-in starts. The last
    // check of this test comes back to it.
    controller->ZoomIn(2.0f);
    EXPECT_FLOAT_EQ(Size(), 12.0f) << "zoomed out at once";
    EXPECT_FALSE(controller->CanMove());
    // Half-way through the two seconds the size lies between the 12 it jumped to and the 10 it
    // returns to.
    StepFor(1.0);
    EXPECT_GT(Size(), 10.0f);
    EXPECT_LT(Size(), 12.0f);
    const Vec2 at = CameraAt();
    // Both kinds of input are tried during the zoom-in: a drag, and a wheel step that would
    // otherwise change the size at once.
    Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
    PinchEventData wheel;
    wheel.FromWheel = true;
    wheel.ScaleDelta = 1.1f;
    const float before = Size();
    controller->OnPinch(wheel);
    EXPECT_EQ(Size(), before) << "the wheel waits too";
    Step();
    EXPECT_EQ(CameraAt().x, at.x);
    StepFor(1.0);
    Step();
    EXPECT_FLOAT_EQ(Size(), 10.0f) << "back to the size it had";
    EXPECT_TRUE(controller->CanMove());
    StepFor(0.5);
    EXPECT_NEAR(CameraAt().x, 6.0f, Near) << "the glide cut short by the zoom-in does not resume";
}

TEST_F(CameraControllerTest, AZoomInDuringAnotherReturnsToTheRestingSize) {
    controller->ZoomIn(2.0f);
    // The size is now somewhere between 12 and 10. The second zoom-in must not take that for the
    // size to return to.
    StepFor(1.0);
    controller->ZoomIn(2.0f);
    EXPECT_FLOAT_EQ(Size(), 12.0f);
    StepFor(2.0);
    Step();
    EXPECT_FLOAT_EQ(Size(), 10.0f);
    EXPECT_TRUE(controller->CanMove());
}

TEST_F(CameraControllerTest, AnEndedGlideDoesNotLiftAnotherPartsLock) {
    // A lock set from outside, as another part of the game would. The glide below has to leave it
    // on when it ends.
    controller->SetCanMove(false);
    target->SetLocalPosition({4.0f, 4.0f, 0.0f});
    controller->Center(target, 0.5f);
    StepFor(1.0);
    EXPECT_NEAR(CameraAt().x, 4.0f, Near) << "the glide itself runs";
    EXPECT_FALSE(controller->CanMove());
    Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, 4.0f, Near);
    // Only the one who set the lock lifts it, and then 48 pixels move the view from 4 to 5 again.
    controller->SetCanMove(true);
    Drag(0, {270.0f, 480.0f}, {-48.0f, 0.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, 5.0f, Near);
}

TEST_F(CameraControllerTest, TheWheelZoomsByItsStepWithinTheLimits) {
    InputSystem& input = InputSystem::Main();
    const Vec2 at = Window({270.0f, 480.0f});
    input.Wheel(at, 1.0f);
    // One step up divides the size by the step's scale and one step down multiplies it again, so
    // the pair returns to the start. The size changes without waiting for a frame.
    EXPECT_NEAR(Size(), StartSize / InputSystem::WheelStepScale, 1e-4f) << "a step up zooms in";
    input.Wheel(at, -1.0f);
    EXPECT_NEAR(Size(), StartSize, 1e-4f);
    for (int i = 0; i < 10; ++i) input.Wheel(at, 1.0f);
    EXPECT_FLOAT_EQ(Size(), 8.0f);
    // Starts from the lower limit, so the steps have to cross the whole range from 8 to 12.
    for (int i = 0; i < 20; ++i) input.Wheel(at, -1.0f);
    EXPECT_FLOAT_EQ(Size(), 12.0f);
    Step();
    EXPECT_NEAR(CameraAt().x, 0.0f, Near);
}

TEST_F(CameraControllerTest, ARightDragZoomsInWhenItsFingersMoveApart) {
    // The desktop's right-button drag: two fingers mirrored around the press point.
    InputSystem& input = InputSystem::Main();
    const Vec2 origin = Window({270.0f, 480.0f});
    const float half = SdlInputTranslator::PinchStartOffset;
    const int a = SdlInputTranslator::PinchPointerA;
    const int b = SdlInputTranslator::PinchPointerB;
    // The two pointers start at equal distances to the left and right of the press point, as the
    // translator places them.
    input.PointerDown(a, origin + Vec2{half, 0.0f});
    input.PointerDown(b, origin - Vec2{half, 0.0f});
    auto mouseTo = [&](float dx) {
        // Adding the starting offset means that a mouse movement of 0 gives the starting
        // positions, so the pointers do not jump on the first move.
        const Vec2 offset{dx + half, 0.0f};
        input.PointerMove(a, origin + offset);
        input.PointerMove(b, origin - offset);
        Step();
    };
    std::vector<float> sizes;
    for (int i = 1; i <= 20; ++i) {
        mouseTo(10.0f * i);
        sizes.push_back(Size());
    }
    EXPECT_LT(sizes.back(), StartSize - 0.2f) << "apart zooms in";
    // Equal sizes are allowed, since a step need not zoom, but none may zoom out while the fingers
    // part.
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LE(sizes[i], sizes[i - 1]) << i;
    // Only the first finger's first step before the second took over moved the view.
    EXPECT_LT(Vec2::Distance(CameraAt(), {}), 11.0f * UnitsPerPixel);

    const float spread = Size();
    // The same positions in reverse, back to the starting spread.
    for (int i = 19; i >= 0; --i) mouseTo(10.0f * i);
    EXPECT_GT(Size(), spread + 0.2f) << "together zooms out";
    // Both have to be lifted, as each holds one part of the gesture.
    input.PointerUp(a, origin);
    input.PointerUp(b, origin);
    EXPECT_EQ(controller->PointerDragId(), -1);
    EXPECT_EQ(controller->PointerZoomId(), -1);
}

TEST_F(CameraControllerTest, PinchesOfFingersThatDragDoNotZoomASecondTime) {
    InputSystem& input = InputSystem::Main();
    // Two fingers down on the ground, moved less than a drag: the pinch they raise is theirs to
    // zoom through the drags, so it changes nothing.
    input.PointerDown(0, Window({200.0f, 480.0f}));
    input.PointerDown(1, Window({340.0f, 480.0f}));
    // The pointers stand 140 pixels apart and one of them moves by 3.
    input.PointerMove(1, Window({343.0f, 480.0f}));
    EXPECT_EQ(Size(), StartSize);
    input.PointerUp(0, Window({200.0f, 480.0f}));
    input.PointerUp(1, Window({343.0f, 480.0f}));

    // A pinch of fingers the camera follows through its drags does not zoom either.
    HoldFirstFinger();
    PinchEventData pinch;
    // Finger 0 is the one the camera is following. That alone has to be enough to refuse the
    // pinch, although finger 5 is unknown to it.
    pinch.PointerA = 0;
    pinch.PointerB = 5;
    pinch.ScaleDelta = 1.25f;
    controller->OnPinch(pinch);
    EXPECT_EQ(Size(), StartSize);
    EndDrag(0);

    // A platform pinch of fingers that reach no drag zooms by its step.
    controller->OnPinch(pinch);
    // The same event as before now counts, because no finger is held any more. 10 divided by 1.25
    // is 8, which is also the lower limit.
    EXPECT_FLOAT_EQ(Size(), 8.0f);
}

TEST_F(CameraControllerTest, InitTakesTheGroundAndTheCamerasPlace) {
    Node* layout = SceneManager::Main().ActiveScene()->CreateNode("Layout");
    auto* visual = layout->AddComponent<LocationVisualController>();
    // Only the ground view is given. Init has to reach the ground's sprite through it.
    visual->SetParts(nullptr, groundView, nullptr, 2.0f);
    // Takes away what the fixture set, so the borders found below can only come from Init.
    controller->SetBorders(nullptr);
    // Moved before Init, which takes its target from where the camera stands. Otherwise the next
    // frame would pull the view back to the old place.
    camera->node()->SetPosition({3.0f, -2.0f, -10.0f});
    controller->Init(visual);
    EXPECT_EQ(controller->Borders(), ground);
    EXPECT_EQ(controller->TargetPosition(), (Vec3{3.0f, -2.0f, -10.0f}));
    Step();
    EXPECT_NEAR(CameraAt().x, 3.0f, Near);
    // 100 units, far more than the ground allows.
    Drag(0, {270.0f, 480.0f}, {-4800.0f, 0.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, MaxX, Near) << "the ground limits the view";
}

TEST_F(CameraControllerTest, TheInstanceIsTheLatestWokenOrInitialisedUntilDestroyed) {
    EXPECT_EQ(CameraController::Instance(), controller);
    Node* other = SceneManager::Main().ActiveScene()->CreateNode("OtherCamera");
    other->AddComponent<Camera>();
    // Adding the component wakes it at once, so it becomes the instance without a frame in
    // between.
    auto* second = other->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Instance(), second);
    // Init makes the older controller the instance again. With no visual controller it also drops
    // the borders the fixture had set.
    controller->Init(nullptr);
    EXPECT_EQ(CameraController::Instance(), controller);
    EXPECT_EQ(controller->Borders(), nullptr) << "no visual controller: no borders";
    other->Destroy();
    // Destroyed nodes go during the frame, so the instance is read after it.
    Step();
    EXPECT_EQ(CameraController::Instance(), controller) << "destroying another leaves the instance";
    camera->node()->Destroy();
    Step();
    // The instance is cleared when its own controller goes, so no caller is left with a dangling
    // pointer.
    EXPECT_EQ(CameraController::Instance(), nullptr);
}

// The view dragged hard into the corner of a small village still shows only ground.
class CameraShot : public SceneShot {};

TEST_F(CameraShot, AViewDraggedIntoACornerShowsOnlyGround) {
    // A strong blue unlike the colours of the ground and the pond. Any strip past the edge can
    // then be counted by colour.
    const Color sky = Color::Rgb(0x2040C0);
    CameraController* controller = nullptr;
    SceneManager::Main().Register("Corner", [&](Scene& scene) {
        Node* cameraNode = scene.CreateNode("Camera");
        cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cameraNode->AddComponent<Camera>();
        camera->SetOrthographicSize(StartSize);
        camera->SetBackgroundColor(sky);
        controller = cameraNode->AddComponent<CameraController>();

        Node* groundNode = scene.CreateNode("Ground");
        auto* ground = groundNode->AddComponent<SpriteRenderer>();
        ground->SetSize(GroundSize);
        ground->SetColor(Color::Rgb(0x8CC15A));
        groundNode->AddComponent<WorldCollider>()->SetSize(GroundSize);
        groundNode->AddComponent<GroundViewController>();
        // The limit being tested. Without borders the drag below would carry the view out over the
        // sky.
        controller->SetBorders(ground);
        // The top-right corner of the village: a pond with a path to it, trees along the edges.
        Node* pond = groundNode->CreateChild("Pond");
        pond->SetLocalPosition({15.0f, 25.0f, 0.0f});
        auto* water = pond->AddComponent<SpriteRenderer>();
        water->SetShape(SpriteShape::Ellipse);
        water->SetSize({7.0f, 4.5f});
        water->SetColor(Color::Rgb(0x6FB7D9));
        // The ground lies at the default order, water and path at 1 and the icons at 2, so nothing
        // on the ground disappears beneath it.
        water->SetSortingOrder(1);
        Node* path = groundNode->CreateChild("Path");
        path->SetLocalPosition({11.0f, 15.0f, 0.0f});
        auto* dirt = path->AddComponent<SpriteRenderer>();
        dirt->SetShape(SpriteShape::RoundedRect);
        dirt->SetSize({1.6f, 14.0f});
        dirt->SetColor(Color::Rgb(0xD9B97A));
        dirt->SetSortingOrder(1);
        // At the corner the view covers x from 8.75 to 20 and y from 10 to 30, and these positions
        // all lie inside it.
        const struct {
            const char* icon;
            Vec2 at;
            float size;
        } marks[] = {{"fir", {19.0f, 29.0f}, 2.4f},     {"tree", {9.5f, 28.5f}, 2.4f},   {"duck", {15.5f, 25.5f}, 1.4f},
                     {"house", {14.5f, 19.0f}, 3.2f},   {"flowers", {9.5f, 21.0f}, 1.6f}, {"fir", {19.0f, 11.0f}, 2.4f},
                     {"bush", {17.5f, 15.0f}, 1.6f},   {"barn", {14.0f, 12.5f}, 3.0f},  {"rock", {18.5f, 21.5f}, 1.4f},
                     {"mushroom", {9.5f, 16.0f}, 1.0f}, {"tulip", {17.0f, 18.0f}, 1.0f}};
        for (const auto& m : marks) {
            Node* n = groundNode->CreateChild(m.icon);
            n->SetLocalPosition({m.at, 0.0f});
            auto* sprite = n->AddComponent<SpriteRenderer>();
            sprite->SetIcon(m.icon);
            sprite->SetSize({m.size, m.size});
            sprite->SetSortingOrder(2);
        }
    });
    OpenWindow();
    SceneManager::Main().LoadScene("Corner");
    SceneManager::Main().LoadPendingNow();
    Frames(2);

    // Drag the view up and to the right far past the corner, then let go.
    InputSystem& input = InputSystem::Main();
    Vec2 at{520.0f, 20.0f};
    input.PointerDown(0, at);
    for (int i = 0; i < 40; ++i) {
        // 40 moves add up to 800 pixels left and 1200 down. At 1/48 unit a pixel that is about
        // 16.7 units right and 25 up, beyond the limits of 14.375 and 20.
        at = at + Vec2{-20.0f, 30.0f};
        input.PointerMove(0, at);
        Frames(1);
    }
    input.PointerUp(0, at);
    // A second's worth of frames at 60, so that the glide after release also gets its chance to
    // leave the ground.
    Frames(60);
    ASSERT_NE(controller, nullptr);
    // Checked before the picture, so a view that never reached the corner is not mistaken for one
    // that shows no sky.
    EXPECT_NEAR(controller->Camera()->node()->Position().x, MaxX, Near);
    EXPECT_NEAR(controller->Camera()->node()->Position().y, MaxY, Near);

    const PixelImage image = Shoot("camera_corner", 0.8);  // mostly grass, as a village corner is
    // The background colour set above, fully opaque. The two have to be changed together, or the
    // search would find nothing and pass.
    const Rgba8 skyPixel{0x20, 0x40, 0xC0, 0xFF};
    // The whole picture is searched, and less than one pixel in a thousand may come close to the
    // sky's colour.
    EXPECT_LT(ShareNear(image, 0, 0, image.Width, image.Height, skyPixel, 12), 0.001)
        << "no sky shows past the ground's edges";
}

}  // namespace
}  // namespace cv::test
