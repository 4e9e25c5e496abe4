/*
 * Drives the tween system by hand: a test makes tweens on a TweenManager, advances it with
 * explicit Update steps and checks what the setters received. The setter lambdas write into local
 * vectors, so a test sees both the values and how often the setter ran. Handles returned by the
 * manager are then used to pause, kill or query a tween while the manager keeps running it. Since
 * no real clock is involved, the results depend only on the step sizes and on the order of Update,
 * Kill and Clear calls. Most tests use the fixture's own manager; the last one works on the shared
 * main manager and has to clear it itself.
 */
#include "engine/time/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/log.h"

namespace cv {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    // Log is reached through static calls, so its history outlives a test. Clearing it here keeps
    // an error logged by an earlier test from satisfying the Log::Contains check on the failing
    // setter.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    // A float tween from 0 to 10 that records every value it sets.
    Tween Record(float duration, std::vector<float>& out, const void* target = nullptr) {
        // A null target falls back to targetA, so KillTarget(&targetA) also reaches tweens made
        // without naming a target. The setter holds a reference to the vector, which must
        // therefore outlive every Update that can still run the tween.
        return manager.TweenFloat(target ? target : &targetA, 0.0f, 10.0f, duration,
                                  [&out](float v) { out.push_back(v); });
    }
    // GoogleTest builds a new fixture object for each test, so tweens left running here do not
    // reach the next test.
    TweenManager manager;
    // Only the addresses of the two ints matter, as keys for KillTarget and IsTweening; their
    // values are never read.
    int targetA = 0;
    int targetB = 0;
};

struct ValueCase {
    Ease ease;
    float elapsed;
    float expected;  // 0 -> 10 over 1 s
};

class TweenValueTest : public TweenTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValueTest, ValueAtElapsedTime) {
    const ValueCase c = GetParam();
    std::vector<float> values;
    Record(1.0f, values).SetEase(c.ease);
    // The whole elapsed time goes in as one step. One setter call is expected even when the step
    // is far longer than the tween, as with 7 s against a duration of 1 s.
    manager.Update(c.elapsed);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values.back(), c.expected, 1e-5f);
}

// Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so 7.5. InExpo gives 2 to the power -5 =
// 0.03125, so 0.3125. OutBack gives 1.0876975, already past the end value, so an eased result must
// not be clamped to the range from 0 to 10. The 7 s case shows that time, unlike the value, does
// stop at the end.
INSTANTIATE_TEST_SUITE_P(
    Times, TweenValueTest,
    ::testing::Values(ValueCase{Ease::Linear, 0.25f, 2.5f}, ValueCase{Ease::Linear, 0.5f, 5.0f},
                      ValueCase{Ease::OutQuad, 0.5f, 7.5f}, ValueCase{Ease::OutBack, 0.5f, 10.876975f},
                      ValueCase{Ease::InExpo, 0.5f, 0.3125f}, ValueCase{Ease::Linear, 1.0f, 10.0f},
                      ValueCase{Ease::OutQuad, 7.0f, 10.0f}));

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    std::vector<float> values;
    Record(2.0f, values);
    // Half of the 2 s duration. Without a SetEase call the result is 7.5, where a linear default
    // would give 5.
    manager.Update(1.0f);
    EXPECT_FLOAT_EQ(values.back(), 7.5f);
}

TEST_F(TweenTest, SetterRunsEveryUpdateNotAtCreationAndEndsExactly) {
    std::vector<float> values;
    const float from = -0.617f;
    const float to = 0.886f;  // an end value that "from + (to - from) * 1" misses by rounding
    std::vector<float> exact;
    // With steps of 0.25 s this 0.3 s tween ends inside the second step, so its last value comes
    // from an overshot time and must still equal the end value exactly.
    manager.TweenFloat(&targetA, from, to, 0.3f, [&](float v) { exact.push_back(v); }).SetEase(Ease::Linear);
    Record(1.0f, values).SetEase(Ease::Linear);
    EXPECT_TRUE(values.empty());
    // Six steps make 1.5 s, but the 1 s tween yields only four values: the two steps after its end
    // must add nothing.
    for (int i = 0; i < 6; ++i) manager.Update(0.25f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    ASSERT_FALSE(exact.empty());
    EXPECT_EQ(exact.back(), to);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheRestOfTheFrameCounts) {
    std::vector<float> values;
    Tween t = Record(1.0f, values).SetEase(Ease::Linear).SetDelay(0.5f);
    manager.Update(0.25f);
    // 0.25 + 0.2 = 0.45 s is still short of the 0.5 s delay. The setter is not even called with
    // the start value while waiting, yet the tween already counts as active.
    manager.Update(0.2f);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(t.IsActive());
    manager.Update(0.3f);  // 0.25 s into the tween
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 2.5f);
    // 0.25 s into the tween plus 0.75 s reaches its full duration. Had the part of the earlier
    // frame beyond the delay been dropped, the tween would still be running here.
    manager.Update(0.75f);
    EXPECT_FLOAT_EQ(values.back(), 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, OnCompleteFiresOnceAndTheSetterIsNeverCalledAgain) {
    std::vector<float> values;
    int completed = 0;
    Tween t = Record(0.5f, values).OnComplete([&] { ++completed; });
    manager.Update(0.25f);
    manager.Update(0.25f);
    EXPECT_EQ(completed, 1);
    // The count is taken after the end, so the comparison below catches a setter call from the
    // later Update as well as one from Kill(true).
    const std::size_t calls = values.size();
    manager.Update(0.25f);
    t.Kill(true);  // an ended tween ignores its handle
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(values.size(), calls);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheNextUpdate) {
    std::vector<float> values;
    int completed = 0;
    Record(0.0f, values).OnComplete([&] { ++completed; });
    EXPECT_TRUE(values.empty());
    // Any step ends a tween of zero duration, but it still waits for an Update: creating it
    // neither calls the setter nor completes it.
    manager.Update(0.016f);
    EXPECT_EQ(values, (std::vector<float>{10.0f}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillTargetWithoutCompleteStopsSilently) {
    std::vector<float> a;
    std::vector<float> b;
    int completed = 0;
    Record(1.0f, a, &targetA).OnComplete([&] { ++completed; });
    Record(1.0f, a, &targetA);
    Record(1.0f, b, &targetB);
    manager.Update(0.25f);
    // The return value is the number of tweens ended: both on targetA, and not the one on targetB.
    EXPECT_EQ(manager.KillTarget(&targetA), 2);
    EXPECT_FALSE(manager.IsTweening(&targetA));
    EXPECT_TRUE(manager.IsTweening(&targetB));
    const std::size_t calls = a.size();
    // Long enough to finish everything still alive. It takes b to its end value and would reveal a
    // tween on targetA that had survived the kill.
    manager.Update(2.0f);
    EXPECT_EQ(a.size(), calls);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(b.back(), 10.0f);
}

TEST_F(TweenTest, KillTargetWithCompleteJumpsToTheEndAndFiresOnce) {
    std::vector<float> values;
    int completed = 0;
    Record(1.0f, values).OnComplete([&] { ++completed; });
    manager.Update(0.25f);
    manager.KillTarget(&targetA, true);
    EXPECT_EQ(values.back(), 10.0f);
    EXPECT_EQ(completed, 1);
    const std::size_t calls = values.size();
    manager.Update(1.0f);
    // The completed tween is already gone, so a second completing kill finds nothing and must not
    // fire OnComplete again.
    manager.KillTarget(&targetA, true);
    EXPECT_EQ(values.size(), calls);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    std::vector<float> values;
    int completedB = 0;
    // The setter kills its own target; OnComplete of another kills everything.
    manager.TweenFloat(&targetA, 0.0f, 1.0f, 1.0f, [&](float v) {
        values.push_back(v);
        // This ends the very tween whose setter is running, so the update loop has to cope with an
        // entry dying in the middle of its own call.
        manager.KillTarget(&targetA);
    });
    manager.TweenFloat(&targetB, 0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
        ++completedB;
        manager.Clear();
    });
    // Created last, so its turn comes after the 0.1 s tween has completed and called Clear in the
    // same Update. The offset of 100 would make a stray value from this tween easy to tell from
    // the first setter's.
    Tween late = manager.TweenFloat(&targetB, 0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(100 + v); });
    manager.Update(0.5f);
    manager.Update(0.5f);
    EXPECT_EQ(values.size(), 1u);  // the first setter once; the late one was cleared first
    EXPECT_EQ(completedB, 1);
    EXPECT_FALSE(late.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, TweenMadeDuringUpdateStartsInTheNextOne) {
    std::vector<float> values;
    manager.TweenFloat(&targetA, 0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&] {
        Record(1.0f, values).SetEase(Ease::Linear);
    });
    // This step completes the first tween, whose callback creates the second one. The new tween
    // must not receive any of this step's 0.5 s; otherwise a value would already be recorded here
    // and the next step would reach 10 instead of 5.
    manager.Update(0.5f);
    EXPECT_TRUE(values.empty());
    manager.Update(0.5f);
    EXPECT_EQ(values, (std::vector<float>{5.0f}));
}

TEST_F(TweenTest, FailingSetterIsLoggedAndKillsOnlyThatTween) {
    std::vector<float> values;
    Tween bad =
        manager.TweenFloat(&targetA, 0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("no node"); });
    Record(1.0f, values, &targetB);
    // The exception must not leave Update. The second tween is expected to get its value in this
    // same step, so one failing setter cannot hold up the tweens after it.
    manager.Update(0.5f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(values.size(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no node"));
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    std::vector<float> values;
    Tween t = Record(1.0f, values).SetEase(Ease::Linear);
    manager.Update(0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Time spent paused is not made up later: after Play the tween goes on from 0.25 s, and
    // another 0.25 s gives 5 rather than the end value.
    manager.Update(5.0f);
    EXPECT_EQ(values.size(), 1u);
    t.Play();
    manager.Update(0.25f);
    EXPECT_FLOAT_EQ(values.back(), 5.0f);
}

// The frame loop draws at full rate while something animates on purpose; ambient loops and
// paused tweens must not hold it there.
TEST_F(TweenTest, IsAnimatingCountsOnlyPlayingTweensThatWillEnd) {
    std::vector<float> values;
    EXPECT_FALSE(manager.IsAnimating());

    Tween delayed = Record(1.0f, values).SetDelay(2.0f);
    EXPECT_TRUE(manager.IsAnimating()) << "a tween waiting out its delay is about to move";
    delayed.Pause();
    EXPECT_FALSE(manager.IsAnimating()) << "paused";
    delayed.Play();
    // The delay of 2 s and the duration of 1 s are over at 3 s, so a single step of 3.5 s passes
    // through both.
    manager.Update(3.5f);
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_FALSE(manager.IsAnimating()) << "finished";

    // This loop on targetA is never killed, so each later true from IsAnimating has to come from
    // another tween or sequence.
    Record(1.0f, values).SetLoops(-1, LoopType::Yoyo);
    EXPECT_FALSE(manager.IsAnimating()) << "an endless loop is ambient motion";

    // An endless tween inside a sequence plays once: the sequence ends, so it animates.
    Sequence finite = manager.MakeSequence(&targetB);
    finite.Append(Record(1.0f, values, &targetB).SetLoops(-1));
    EXPECT_TRUE(manager.IsAnimating());
    finite.SetLoops(-1);
    EXPECT_FALSE(manager.IsAnimating()) << "an endless sequence is ambient too";
    // The sequence was made for targetB, so this removes it and leaves the endless loop on targetA
    // alone.
    manager.KillTarget(&targetB);

    Tween last = Record(0.5f, values);
    EXPECT_TRUE(manager.IsAnimating());
    last.Kill();
    EXPECT_FALSE(manager.IsAnimating());
}

TEST_F(TweenTest, UnscaledTweenFollowsRealTime) {
    std::vector<float> scaled;
    std::vector<float> real;
    Record(1.0f, scaled).SetEase(Ease::Linear);
    Record(1.0f, real).SetEase(Ease::Linear).SetUpdate(true);
    // The first argument is scaled time and the second is real time; SetUpdate(true) switches a
    // tween to the second. The scaled tween still has its setter called on a step of zero, which
    // is why reading its last value below gives the start value 0.
    manager.Update(0.0f, 0.5f);  // the game is paused by timeScale 0
    EXPECT_FLOAT_EQ(scaled.back(), 0.0f);
    EXPECT_FLOAT_EQ(real.back(), 5.0f);
}

struct LoopCase {
    int loops;
    LoopType type;
    float elapsed;
    float expected;  // 0 -> 10 over 1 s, linear
    bool active;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueInTheRightLoop) {
    const LoopCase c = GetParam();
    std::vector<float> values;
    int completed = 0;
    Tween t =
        Record(1.0f, values).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    // One step may cross many loop boundaries at once, so the loop number and the position within
    // it must come from the total time, not from counting updates.
    manager.Update(c.elapsed);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), c.expected, 1e-4f);
    EXPECT_EQ(t.IsActive(), c.active);
    // OnComplete belongs to the whole run, not to each loop: it has fired once when the tween has
    // ended and not at all before.
    EXPECT_EQ(completed, c.active ? 0 : 1);
}

// With Yoyo, loops counted from 0 run forwards when even and backwards when odd. At 1.25 s, loop 1
// is a quarter of the way back: 10 - 2.5 = 7.5. At 1001.25 s, loop 1001 is odd too and gives the
// same value. Two loops therefore end at 0 and three at 10, while Restart always ends at 10.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{2, LoopType::Yoyo, 0.5f, 5.0f, true},
                                           LoopCase{2, LoopType::Yoyo, 1.25f, 7.5f, true},  // on its way back
                                           LoopCase{2, LoopType::Yoyo, 2.0f, 0.0f,
                                                    false},  // back at the start
                                           LoopCase{3, LoopType::Yoyo, 5.0f, 10.0f, false},
                                           LoopCase{3, LoopType::Restart, 2.25f, 2.5f, true},
                                           LoopCase{3, LoopType::Restart, 3.0f, 10.0f, false},
                                           LoopCase{-1, LoopType::Restart, 1000.25f, 2.5f, true},
                                           LoopCase{-1, LoopType::Yoyo, 1001.25f, 7.5f, true},
                                           LoopCase{0, LoopType::Restart, 2.0f, 10.0f, false}));  // 0 = once

TEST_F(TweenTest, YoyoStepByStep) {
    std::vector<float> values;
    Record(1.0f, values).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The fourth step ends the second loop at the start value, and the fifth must add nothing. The
    // turn at 1 s gives a single 10, not one for each direction.
    for (int i = 0; i < 5; ++i) manager.Update(0.5f);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 10.0f, 5.0f, 0.0f}));
}

TEST_F(TweenTest, InfiniteLoopCompletedByKillEndsAtTheEndValue) {
    std::vector<float> values;
    int completed = 0;
    Tween t = Record(1.0f, values).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    manager.Update(1.5f);  // going back
    // An endless tween has no last loop to finish, so completing it means the end value of a
    // forward pass. That is 10 here, although the tween was at 5 and heading for 0.
    t.Kill(true);
    EXPECT_EQ(values.back(), 10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, Vec2Vec3AndColorTweens) {
    Vec2 v2;
    Vec3 v3;
    Color color;
    // The tweens below share one target and run side by side: starting another on the same target
    // does not replace the earlier ones.
    manager.TweenVec2(&targetA, {0, 0}, {4, -8}, 1.0f, [&](Vec2 v) { v2 = v; }).SetEase(Ease::Linear);
    manager.TweenVec3(&targetA, {1, 1, 1}, {3, 5, 7}, 1.0f, [&](Vec3 v) { v3 = v; }).SetEase(Ease::Linear);
    // OutBack overshoots: colour channels stay within 0..1.
    manager.TweenColor(&targetA, Color(0, 0, 0, 0), Color(1, 0.5f, 1, 1), 1.0f, [&](Color c) { color = c; })
        .SetEase(Ease::OutBack);
    manager.Update(0.5f);
    EXPECT_EQ(v2, Vec2(2, -4));
    EXPECT_EQ(v3, Vec3(2, 3, 4));
    // Halfway, OutBack gives 1.0876975. Red would pass 1 and is cut to exactly 1, while green
    // reaches only about 0.544 and keeps its overshoot. The limit therefore applies to each
    // channel's result, not to the eased progress.
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_NEAR(color.g, 0.5f * 1.0876975f, 1e-5f);
    manager.Update(0.5f);
    EXPECT_EQ(v2, Vec2(4, -8));
    EXPECT_EQ(v3, Vec3(3, 5, 7));
    EXPECT_EQ(color, Color(1, 0.5f, 1, 1));
}

TEST_F(TweenTest, PunchSwingsBothWaysAndEndsExactlyAtBase) {
    const Vec2 base{3.0f, -2.0f};
    const Vec2 punch{0.2f, 0.4f};
    std::vector<Vec2> values;
    // The last number is the elasticity, which limits the swing past base to half of the punch.
    Tween t = manager.Punch(&targetA, base, punch, 0.5f, 5, 0.5f, [&](Vec2 v) { values.push_back(v); });
    // Steps of 1 ms sample the swing densely enough for one value to land within 0.01 of its peak;
    // coarse steps could miss it.
    for (int i = 0; i < 500; ++i) manager.Update(0.001f);  // 0.5 s in small steps
    // Adding 0.001 as a float 500 times need not give exactly 0.5, so one more step makes sure the
    // tween has ended.
    manager.Update(0.01f);
    ASSERT_FALSE(values.empty());
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(values.back(), base);
    float highest = -1.0f;
    float lowest = 1.0f;
    for (const Vec2& v : values) {
        // Scaled so that 0 is base and 1 is the full punch: y = -1.6 gives 0.4 / 0.4 = 1, and y =
        // -2.2 gives -0.5, the furthest allowed swing the other way.
        const float along = (v.y - base.y) / punch.y;  // how far towards the punch
        highest = std::max(highest, along);
        lowest = std::min(lowest, along);
        EXPECT_NEAR((v.x - base.x) / punch.x, along, 1e-3f);  // along the punch's line only
    }
    EXPECT_NEAR(highest, 1.0f, 0.01f);  // reaches the full punch
    EXPECT_LT(lowest, -0.2f);           // swings past base, at most by elasticity
    EXPECT_GE(lowest, -0.5f);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverCrossesBase) {
    std::vector<float> along;
    // With base at 0 and a punch of 1 along y, the y value is itself the fraction of the punch, so
    // no scaling is needed.
    manager.Punch(&targetA, {0, 0}, {0, 1}, 1.0f, 4, 0.0f, [&](Vec2 v) { along.push_back(v.y); });
    for (int i = 0; i < 100; ++i) manager.Update(0.01f);
    for (float v : along) EXPECT_GE(v, 0.0f);
    EXPECT_EQ(along.back(), 0.0f);
}

TEST_F(TweenTest, HandlesOfClearedManagerStayInactive) {
    std::vector<float> values;
    Tween t = Record(1.0f, values);
    manager.Clear();
    Tween fresh = Record(1.0f, values);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    // If Clear let ids start over, the old handle could match the new tween and act on it.
    EXPECT_NE(t.GetId(), fresh.GetId());
    Tween none;
    none.SetEase(Ease::Linear).SetDelay(1).Kill(true);  // an empty handle does nothing
    EXPECT_FALSE(none.IsActive());
}

TEST(TweenMainTest, FreeFactoriesUseTheMainManager) {
    int target = 0;
    float value = -1.0f;
    // The main manager is shared by the whole process. Clearing it first keeps leftovers from
    // other tests out of the count, and clearing it again at the end drops the tween whose setter
    // still refers to the local value.
    TweenManager::Main().Clear();
    Tween t = TweenFloat(&target, 0.0f, 2.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    EXPECT_EQ(t.Manager(), &TweenManager::Main());
    TweenManager::Main().Update(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    TweenManager::Main().Clear();
    EXPECT_EQ(TweenManager::Main().ActiveCount(), 0);
}

}  // namespace
}  // namespace cv
