/*
 * Each test drives a PhysicsWorld through its public calls: it creates bodies and triggers, sets
 * velocities or positions, steps the world and reads the result back. The fixture subscribes to
 * both trigger events before a test body runs, and its handlers append every enter and exit to one
 * list in arrival order. Comparing that whole list therefore checks the order of the notices and
 * that none came twice. Time passes only through Step, so the expected positions follow from
 * velocity times the number of fixed steps.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace cv {
namespace {

struct Notice {
    bool enter;
    BodyId trigger;
    BodyId other;
    // The defaulted comparison covers all three fields, so comparing vectors of notices also
    // catches swapped trigger and body ids.
    bool operator==(const Notice&) const = default;
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() {
        world.OnTriggerEnter.Subscribe([this](BodyId t, BodyId o) { notices.push_back({true, t, o}); });
        world.OnTriggerExit.Subscribe([this](BodyId t, BodyId o) { notices.push_back({false, t, o}); });
    }
    void Frames(int n, float dt = 1.0f / 60) {
        // The default dt equals the world's fixed step, so one frame here means one simulation
        // step and 60 frames mean one second.
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    PhysicsWorld world;
    std::vector<Notice> notices;
    // Only the addresses of these two are used, as distinct user data pointers; their values don't
    // matter.
    int hero = 0;
    int place = 0;
};

TEST_F(PhysicsTest, BodyWithVelocityMovesByVelocityTimesTime) {
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f, &hero);
    world.SetVelocity(body, {2.0f, -1.0f});
    Frames(60);
    // Sixty steps of 1/60 s make one second, so a velocity of (2, -1) ends at (2, -1). The
    // tolerance absorbs float rounding summed over the steps.
    EXPECT_NEAR(world.GetPosition(body).x, 2.0f, 1e-3f);
    EXPECT_NEAR(world.GetPosition(body).y, -1.0f, 1e-3f);
    EXPECT_EQ(world.GetVelocity(body), Vec2(2.0f, -1.0f));  // no gravity, no damping
    EXPECT_EQ(world.GetUserData(body), &hero);
}

TEST_F(PhysicsTest, StepRunsWholeFixedStepsOnly) {
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f);
    world.SetVelocity(body, {6.0f, 0.0f});
    // Half a step is only stored, so the position is still exactly 0. The second half completes
    // one step, 6 / 60 = 0.1, and the two full steps after that bring x to 0.3.
    world.Step(world.FixedStep() * 0.5f);
    EXPECT_EQ(world.GetPosition(body).x, 0.0f);
    world.Step(world.FixedStep() * 0.5f);
    EXPECT_NEAR(world.GetPosition(body).x, 6.0f / 60, 1e-5f);
    world.Step(world.FixedStep() * 2.0f);
    EXPECT_NEAR(world.GetPosition(body).x, 3 * 6.0f / 60, 1e-5f);
}

TEST_F(PhysicsTest, LongStallIsCappedInsteadOfSpiralling) {
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f);
    world.SetVelocity(body, {1.0f, 0.0f});
    world.Step(10.0f);
    // At one unit per second, x equals the simulated seconds. Ten seconds would need 600 steps,
    // but a single call runs at most MaxStepsPerCall of them.
    EXPECT_NEAR(world.GetPosition(body).x, PhysicsWorld::MaxStepsPerCall * world.FixedStep(), 1e-4f);
    world.Step(world.FixedStep());  // the dropped time does not come back later
    EXPECT_NEAR(world.GetPosition(body).x, (PhysicsWorld::MaxStepsPerCall + 1) * world.FixedStep(), 1e-4f);
}

TEST_F(PhysicsTest, WalkingThroughATriggerNoticesEnterAndExitOnce) {
    const BodyId trigger = world.CreateTrigger(Rect{2.0f, -1.0f, 1.0f, 2.0f}, &place);
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f, &hero);
    world.SetVelocity(body, {2.0f, 0.0f});
    EXPECT_TRUE(world.IsTrigger(trigger));
    EXPECT_FALSE(world.IsTrigger(body));
    Frames(60);  // at x = 2: inside (the area spans 2..3)
    EXPECT_EQ(notices, (std::vector<Notice>{{true, trigger, body}}));
    EXPECT_TRUE(world.IsInside(trigger, body));
    EXPECT_EQ(world.GetUserData(notices[0].trigger), &place);
    Frames(60);  // at x = 4: out again
    EXPECT_EQ(notices, (std::vector<Notice>{{true, trigger, body}, {false, trigger, body}}));
    EXPECT_FALSE(world.IsInside(trigger, body));
    // A trigger does not stop what passes through it.
    EXPECT_NEAR(world.GetPosition(body).x, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, CircleTriggerAndStandingInsideGivesOneNotice) {
    const BodyId trigger = world.CreateTrigger(Vec2{0, 0}, 1.0f);
    // The box starts wholly inside the circle and never moves, so 30 steps of continued overlap
    // must still add up to a single enter.
    const BodyId body = world.CreateDynamicBox({0.5f, 0.0f}, {0.2f, 0.2f});
    Frames(30);
    EXPECT_EQ(notices, (std::vector<Notice>{{true, trigger, body}}));
}

TEST_F(PhysicsTest, StaticColliderStopsABody) {
    world.CreateStaticBox(Rect{2.0f, -5.0f, 1.0f, 10.0f});  // wall from x = 2 to 3
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.5f);
    for (int i = 0; i < 180; ++i) {
        world.SetVelocity(body, {3.0f, 0.0f});  // pushed every frame, as the hero is
        world.Step(1.0f / 60);
    }
    const Vec2 p = world.GetPosition(body);
    // Unhindered, three seconds at speed 3 would reach x = 9. The wall's face at 2 less the radius
    // 0.5 holds the centre near 1.5, with a little slack for the solver on either side.
    EXPECT_LT(p.x, 1.5f + 0.02f);  // touching the wall, not in it
    EXPECT_GT(p.x, 1.4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_TRUE(notices.empty());  // walls are not triggers
}

TEST_F(PhysicsTest, BodySlidesAlongAWall) {
    world.CreateStaticBox(Rect{-5.0f, -1.0f, 10.0f, 1.0f});  // floor with its top at y = 0
    // The circle's lowest point starts 0.1 above the floor, so it lands after about six frames and
    // slides for the rest of the second.
    const BodyId body = world.CreateDynamicCircle({0, 0.6f}, 0.5f);
    for (int i = 0; i < 60; ++i) {
        world.SetVelocity(body, {1.0f, -1.0f});
        world.Step(1.0f / 60);
    }
    const Vec2 p = world.GetPosition(body);
    EXPECT_NEAR(p.x, 1.0f, 0.05f);  // no friction holds it back
    EXPECT_GT(p.y, 0.45f);
}

TEST_F(PhysicsTest, HandlerMayDestroyBodiesAndGetsNoExitForThem) {
    const BodyId trigger = world.CreateTrigger(Rect{1.0f, -1.0f, 1.0f, 2.0f});
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f);
    world.SetVelocity(body, {3.0f, 0.0f});
    // This handler destroys both ends of the overlap while the step is still handing out notices.
    // The fixture's own handler still records the enter, and no exit may follow.
    world.OnTriggerEnter.Subscribe([this](BodyId t, BodyId o) {
        world.DestroyBody(o);
        world.DestroyBody(t);
    });
    Frames(60);
    EXPECT_EQ(notices, (std::vector<Notice>{{true, trigger, body}}));
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_FALSE(world.IsValid(trigger));
    EXPECT_EQ(world.BodyCount(), 0);
    // Stale ids are harmless.
    world.SetVelocity(body, {1, 1});
    world.DestroyBody(body);
    // The position of a destroyed body reads as a default Vec2, and the SetVelocity above leaves
    // no trace.
    EXPECT_EQ(world.GetPosition(body), Vec2());
}

TEST_F(PhysicsTest, NoticesOfABodyDestroyedEarlierInTheSameStepAreDropped) {
    // Two overlapping areas entered in the same step: the first handler removes the body.
    const BodyId first = world.CreateTrigger(Vec2{0, 0}, 1.0f);
    const BodyId second = world.CreateTrigger(Vec2{0.5f, 0}, 1.0f);
    const BodyId body = world.CreateDynamicCircle({0.2f, 0}, 0.25f);
    int entered = 0;
    world.OnTriggerEnter.Subscribe([&](BodyId, BodyId o) {
        ++entered;
        world.DestroyBody(o);
    });
    Frames(1);
    EXPECT_EQ(entered, 1);
    ASSERT_EQ(notices.size(), 1u);
    // Which of the two areas reports first is left open; only the number of notices is fixed.
    EXPECT_TRUE(notices[0].trigger == first || notices[0].trigger == second);
    EXPECT_EQ(notices[0].other, body);
}

TEST_F(PhysicsTest, DestroyingABodyInsideATriggerSendsNoExit) {
    const BodyId trigger = world.CreateTrigger(Vec2{0, 0}, 1.0f);
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f);
    Frames(2);
    ASSERT_EQ(notices.size(), 1u);
    world.DestroyBody(body);
    Frames(2);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_FALSE(world.IsInside(trigger, body));
}

TEST_F(PhysicsTest, TeleportIntoATriggerIsNoticedAtTheNextStep) {
    const BodyId trigger = world.CreateTrigger(Rect{10.0f, 10.0f, 2.0f, 2.0f});
    const BodyId body = world.CreateDynamicCircle({0, 0}, 0.25f);
    Frames(1);
    // The new position can be read at once, but overlaps are only looked at during a step, so the
    // notice waits for the next one.
    world.SetPosition(body, {11.0f, 11.0f});
    EXPECT_EQ(world.GetPosition(body), Vec2(11.0f, 11.0f));
    EXPECT_TRUE(notices.empty());
    Frames(1);
    EXPECT_EQ(notices, (std::vector<Notice>{{true, trigger, body}}));
}

TEST_F(PhysicsTest, IdsAreNeverReused) {
    const BodyId first = world.CreateDynamicCircle({0, 0}, 0.25f);
    world.DestroyBody(first);
    // Creating a like body straight after the destroy is the case where a recycled id would show
    // up, and a stale id would then point at the wrong body.
    const BodyId second = world.CreateDynamicCircle({0, 0}, 0.25f);
    EXPECT_NE(first, second);
    EXPECT_NE(second, NoBody);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_TRUE(world.IsValid(second));
}

}  // namespace
}  // namespace cv
