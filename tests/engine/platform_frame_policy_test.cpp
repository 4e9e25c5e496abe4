// The frame policy of a real window, on a clock the tests move: when a frame builds its draw
// list, when the picture is presented regardless, and how long each frame should take.
#include "engine/platform/frame_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace cv {
namespace {

constexpr double Full = 1.0 / 60.0;
constexpr double Idle = 1.0 / FramePolicy::DefaultIdleFrameRate;
constexpr double Away = 1.0 / FramePolicy::AwayFrameRate;

FrameState At(double now) {
    FrameState s;
    s.Now = now;
    return s;
}

class FramePolicyTest : public ::testing::Test {
protected:
    // Runs idle frames (seen, nothing happening) from `from` to `to` every `step` seconds and
    // returns the last plan.
    FramePlan IdleUntil(double from, double to, double step = 0.25) {
        FramePlan plan;
        for (double t = from; t <= to + 1e-9; t += step) plan = policy.Plan(At(t));
        return plan;
    }
    FramePolicy policy;
};

TEST_F(FramePolicyTest, FullRateAfterActivityThenTheIdleRateOnceItHasBeenQuietAWhile) {
    FramePlan first = policy.Plan(At(100.0));
    EXPECT_EQ(first.Mode, FrameMode::Active) << "the first frame counts as activity";
    EXPECT_TRUE(first.Build);
    EXPECT_DOUBLE_EQ(first.Period, Full);
    EXPECT_FALSE(first.WakeOnInput);

    FramePlan quiet = IdleUntil(100.25, 100.0 + FramePolicy::ActiveHold - 0.25);
    EXPECT_EQ(quiet.Mode, FrameMode::Active);
    quiet = IdleUntil(100.0 + FramePolicy::ActiveHold, 105.0);
    EXPECT_EQ(quiet.Mode, FrameMode::Ambient);
    EXPECT_TRUE(quiet.Build) << "ambient motion is still drawn";
    EXPECT_FALSE(quiet.Force) << "but only when the picture changed";
    EXPECT_DOUBLE_EQ(quiet.Period, Idle);
    EXPECT_TRUE(quiet.WakeOnInput) << "input must not wait for the slow frame to end";
    EXPECT_DOUBLE_EQ(quiet.MinPeriod, Full);
}

TEST_F(FramePolicyTest, EachKindOfActivityBringsTheFullRateBack) {
    struct Case {
        std::string name;
        void (*set)(FrameState&);
        bool force;
    };
    const std::vector<Case> cases = {
        {"input", [](FrameState& s) { s.Input = true; }, false},
        {"a finite tween", [](FrameState& s) { s.Animating = true; }, false},
        {"a scene load", [](FrameState& s) { s.SceneLoaded = true; }, false},
        {"lost pixels", [](FrameState& s) { s.Exposed = true; }, true},
    };
    for (const Case& c : cases) {
        FramePolicy p;
        p.Plan(At(0.0));
        for (double t = 0.5; t < 10.0; t += 0.5) p.Plan(At(t));
        ASSERT_EQ(p.Plan(At(10.0)).Mode, FrameMode::Ambient) << c.name;
        FrameState s = At(10.5);
        c.set(s);
        const FramePlan woken = p.Plan(s);
        EXPECT_EQ(woken.Mode, FrameMode::Active) << c.name;
        EXPECT_DOUBLE_EQ(woken.Period, Full) << c.name;
        EXPECT_EQ(woken.Force, c.force) << c.name;
        // The full rate holds for a while after the last of it, then idles again.
        EXPECT_EQ(p.Plan(At(10.5 + FramePolicy::ActiveHold - 0.1)).Mode, FrameMode::Active) << c.name;
        EXPECT_EQ(p.Plan(At(10.5 + FramePolicy::ActiveHold + 0.1)).Mode, FrameMode::Ambient) << c.name;
    }
}

TEST_F(FramePolicyTest, NothingIsBuiltWhileNobodySeesTheWindow) {
    struct Case {
        std::string name;
        FrameState state;
        bool build;
    };
    auto state = [](bool visible, bool focused, bool exposed) {
        FrameState s = At(1.0);
        s.Visible = visible;
        s.Focused = focused;
        s.Exposed = exposed;
        // Whatever moves inside the game, nobody sees it.
        s.Input = s.Animating = s.SceneLoaded = true;
        return s;
    };
    const std::vector<Case> cases = {
        {"hidden", state(false, true, false), false},
        {"hidden and unfocused", state(false, false, false), false},
        {"unfocused", state(true, false, false), false},
        // An unfocused window that is still on screen gets its lost pixels back, once.
        {"unfocused and uncovered", state(true, false, true), true},
        {"hidden, exposed", state(false, true, true), false},
    };
    for (const Case& c : cases) {
        FramePolicy p;
        const FramePlan plan = p.Plan(c.state);
        EXPECT_EQ(plan.Mode, FrameMode::Away) << c.name;
        EXPECT_EQ(plan.Build, c.build) << c.name;
        EXPECT_EQ(plan.Force, c.build) << c.name;
        EXPECT_DOUBLE_EQ(plan.Period, Away) << c.name;
        EXPECT_TRUE(plan.WakeOnInput) << c.name;
    }
}

TEST_F(FramePolicyTest, ComingBackRedrawsAtOnceAtTheFullRate) {
    policy.Plan(At(0.0));
    IdleUntil(0.25, 20.0);
    FrameState hidden = At(20.25);
    hidden.Visible = false;
    for (int i = 0; i < 50; ++i, hidden.Now += Away) policy.Plan(hidden);

    const FramePlan back = policy.Plan(At(hidden.Now));
    EXPECT_EQ(back.Mode, FrameMode::Active);
    EXPECT_TRUE(back.Build);
    EXPECT_TRUE(back.Force) << "the picture on screen is older than the game";
    EXPECT_FALSE(policy.Plan(At(hidden.Now + Full)).Force) << "only the first frame back";
}

TEST_F(FramePolicyTest, RatesFollowTheSettingsWithinTheirBounds) {
    struct Case {
        std::string name;
        int target;
        int idle;
        double active;   // period while active
        double ambient;  // period while idle
        bool wakes;      // an idle frame ends early for input
    };
    const std::vector<Case> cases = {
        {"defaults", 60, FramePolicy::DefaultIdleFrameRate, Full, Idle, true},
        {"battery saver", 60, 8, Full, 1.0 / 8, true},
        {"an idle rate too low for the simulation", 60, 1, Full, 1.0 / FramePolicy::MinFrameRate, true},
        {"an idle rate above the full rate", 30, 120, 1.0 / 30, 1.0 / 30, false},
        {"unpaced (vsync)", 0, FramePolicy::DefaultIdleFrameRate, 0.0, Idle, true},
    };
    for (const Case& c : cases) {
        FramePolicy p;
        p.SetTargetFrameRate(c.target);
        p.SetIdleFrameRate(c.idle);
        EXPECT_DOUBLE_EQ(p.Plan(At(0.0)).Period, c.active) << c.name;
        FramePlan idle;
        for (double t = 0.5; t <= 10.0; t += 0.5) idle = p.Plan(At(t));
        EXPECT_EQ(idle.Mode, FrameMode::Ambient) << c.name;
        EXPECT_DOUBLE_EQ(idle.Period, c.ambient) << c.name;
        EXPECT_EQ(idle.WakeOnInput, c.wakes) << c.name;
        EXPECT_GT(idle.MinPeriod, 0.0) << c.name << ": events could spin the loop";
    }
}

// The loop never sleeps so long that a frame step is clamped: timers and saves would fall
// behind the clock while the window idles or hides.
TEST_F(FramePolicyTest, NoPlanOutlastsTheLongestFrameStep) {
    for (int target : {0, 10, 30, 60, 144}) {
        for (int idle : {-5, 0, 1, 3, 15, 60}) {
            FramePolicy p;
            p.SetTargetFrameRate(target);
            p.SetIdleFrameRate(idle);
            FrameState away = At(50.0);
            away.Visible = false;
            for (const FramePlan& plan : {p.Plan(At(0.0)), p.Plan(At(30.0)), p.Plan(away)}) {
                EXPECT_LT(plan.Period, App::MaxFrameStep) << "target " << target << ", idle " << idle;
            }
        }
    }
}

}  // namespace
}  // namespace cv
