/*
 * Steps a Scheduler by hand with fixed frame lengths and checks which callbacks ran, in which
 * frame and in what order. Callbacks write into locals or fixture members captured by reference,
 * and the test compares those after the updates. The fixture raises `frame` before each Update, so
 * a callback reads the 1-based number of the frame it fires in. Owners are plain addresses used as
 * keys for cancelling. The log and Time are static state shared between tests, so they are put
 * back around each one.
 */
#include "engine/time/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/time/time.h"

namespace cv {
namespace {

class SchedulerTest : public ::testing::Test {
  protected:
    // The history is static: without clearing it, a message logged by an earlier test could
    // satisfy a Log::Contains check here.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    void TearDown() override { Time::Reset(); }
    // Runs `frames` Updates of `dt`; returns nothing, frame numbers are counted in `frame`.
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            // Raised before Update, so callbacks run by the first Update see 1, not 0.
            ++frame;
            scheduler.Update(dt);
        }
    }
    Scheduler scheduler;
    int frame = 0;
    // Only the addresses of these two matter, as owner keys; their values are not read.
    int ownerA = 0;
    int ownerB = 0;
};

struct DelayCase {
    float delay;
    float dt;
    int expectedFrame;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from SchedulerTest.
class SchedulerDelayTest : public SchedulerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SchedulerDelayTest, FiresOnceInTheFirstFrameItIsDue) {
    const DelayCase c = GetParam();
    std::vector<int> firedAt;
    scheduler.Delay(&ownerA, c.delay, [&] { firedAt.push_back(frame); });
    // Five frames past the expected one, so a call that wrongly fired again would show up in the
    // size check.
    Run(c.expectedFrame + 5, c.dt);
    // Must be an ASSERT: with an empty vector the next line would read out of bounds.
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_EQ(firedAt[0], c.expectedFrame);
}

// At 0.25 a frame, a delay of 0.3 is not due at 0.25 but is at 0.5, hence frame 2. The 1/60 cases
// guard against rounding that would push a call one frame late.
INSTANTIATE_TEST_SUITE_P(Delays, SchedulerDelayTest,
                         ::testing::Values(DelayCase{0.5f, 0.25f, 2},       // exactly at the frame's end
                                           DelayCase{0.3f, 0.25f, 2},       // between frames: the later one
                                           DelayCase{0.0f, 0.25f, 1},       // never inside the call itself
                                           DelayCase{-1.0f, 0.25f, 1},      // negative counts as 0
                                           DelayCase{0.05f, 1.0f / 60, 3},  // float steps that sum to it
                                           DelayCase{1.0f, 1.0f / 60, 60}, DelayCase{2.0f, 0.5f, 4}));

TEST_F(SchedulerTest, DelayDoesNotRunInsideTheCallThatMadeIt) {
    bool fired = false;
    scheduler.Delay(&ownerA, 0.0f, [&] { fired = true; });
    EXPECT_FALSE(fired);
    EXPECT_EQ(scheduler.PendingCount(), 1);
}

// The first number is the wait before the first run, the second the gap after it: 0.5 gives frame
// 2, then 0.25 gives every frame.
TEST_F(SchedulerTest, RepeatKeepsItsCadence) {
    std::vector<int> firedAt;
    scheduler.Repeat(&ownerA, 0.5f, 0.25f, [&] { firedAt.push_back(frame); });
    Run(6, 0.25f);
    EXPECT_EQ(firedAt, (std::vector<int>{2, 3, 4, 5, 6}));
}

// The next due time is counted from the last due time, not from when the call ran. The first is
// due at 0.0 and runs at 0.25, yet the second comes at 0.5 rather than 0.75. Quarters are exact in
// binary, so the doubles can be compared with ==.
TEST_F(SchedulerTest, RepeatWithSlowerIntervalSkipsFrames) {
    std::vector<double> firedAt;
    scheduler.Repeat(&ownerA, 0.0f, 0.5f, [&] { firedAt.push_back(scheduler.Now()); });
    Run(8, 0.25f);  // now = 0.25, 0.5, ... 2.0
    EXPECT_EQ(firedAt, (std::vector<double>{0.25, 0.5, 1.0, 1.5, 2.0}));
}

TEST_F(SchedulerTest, LongFrameRunsEveryElapsedRepeat) {
    int runs = 0;
    scheduler.Repeat(&ownerA, 0.25f, 0.25f, [&] { ++runs; });
    scheduler.Update(1.0f);
    EXPECT_EQ(runs, 4);
    scheduler.Update(0.5f);
    EXPECT_EQ(runs, 6);
}

TEST_F(SchedulerTest, CatchUpIsCappedAndThenGoesOnFromNow) {
    int runs = 0;
    scheduler.Repeat(&ownerA, 0.0f, 0.001f, [&] { ++runs; });
    scheduler.Update(10.0f);  // 10000 runs due
    EXPECT_EQ(runs, Scheduler::MaxCatchUpPerUpdate);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "behind"));
    runs = 0;
    // After the cap the backlog is dropped and the cadence restarts from now, so 0.002 seconds at
    // 0.001 apart gives two runs.
    scheduler.Update(0.002f);
    EXPECT_EQ(runs, 2);  // not the thousands left over from the stall
}

// With a zero interval the due time never moves past now, so catching up would not end by itself.
// The rule is one run per Update, even for a 5 second frame.
TEST_F(SchedulerTest, ZeroIntervalRepeatsOncePerUpdate) {
    int runs = 0;
    scheduler.Repeat(&ownerA, 0.0f, 0.0f, [&] { ++runs; });
    Run(3, 5.0f);
    EXPECT_EQ(runs, 3);
}

// Due times are a 0.1, b 0.1, r 0.2, c 0.3 and r again at 0.4. The repeat's second run takes its
// place after c instead of following its first run directly.
TEST_F(SchedulerTest, CallsDueInOneFrameRunInDueOrder) {
    std::string order;
    scheduler.Delay(&ownerA, 0.3f, [&] { order += "c"; });
    scheduler.Delay(&ownerA, 0.1f, [&] { order += "a"; });
    scheduler.Repeat(&ownerA, 0.2f, 0.2f, [&] { order += "r"; });
    scheduler.Delay(&ownerA, 0.1f, [&] { order += "b"; });  // same time as "a": made later, runs later
    scheduler.Update(0.5f);
    EXPECT_EQ(order, "abrcr");
}

TEST_F(SchedulerTest, CancelAllStopsOnlyThatOwner) {
    int a = 0;
    int b = 0;
    int none = 0;
    scheduler.Delay(&ownerA, 0.1f, [&] { ++a; });
    scheduler.Repeat(&ownerA, 0.1f, 0.1f, [&] { ++a; });
    scheduler.Repeat(&ownerB, 0.1f, 0.1f, [&] { ++b; });
    // A null owner is allowed: the call still runs, and cancelling ownerA does not touch it.
    scheduler.Delay(nullptr, 0.1f, [&] { ++none; });
    scheduler.CancelAll(&ownerA);
    EXPECT_FALSE(scheduler.HasPending(&ownerA));
    EXPECT_TRUE(scheduler.HasPending(&ownerB));
    Run(3, 0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(none, 1);
}

TEST_F(SchedulerTest, CancelById) {
    int runs = 0;
    // Adding 1 and 10 makes the sum tell which call ran: 1 is keep, 10 is drop, 11 is both.
    const Scheduler::Id keep = scheduler.Delay(&ownerA, 0.1f, [&] { runs += 1; });
    const Scheduler::Id drop = scheduler.Delay(&ownerA, 0.1f, [&] { runs += 10; });
    EXPECT_NE(keep, drop);
    scheduler.Cancel(drop);
    EXPECT_TRUE(scheduler.IsPending(keep));
    EXPECT_FALSE(scheduler.IsPending(drop));
    Run(2, 0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(scheduler.IsPending(keep));  // done
}

TEST_F(SchedulerTest, RepeatCancelsItselfFromItsCallbackEvenDuringCatchUp) {
    int runs = 0;
    // Declared first so the lambda can capture it. The id is assigned before the callback reads
    // it, because Repeat does not run the callback itself.
    Scheduler::Id id = 0;
    id = scheduler.Repeat(&ownerA, 0.1f, 0.1f, [&] {
        if (++runs == 3) scheduler.Cancel(id);
    });
    scheduler.Update(1.0f);  // ten runs were due
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(scheduler.IsPending(id));
    scheduler.Update(1.0f);
    EXPECT_EQ(runs, 3);
}

// Both calls are due in one Update. The one at 0.1 cancels the one at 0.2, so a due call has to be
// checked again just before it runs.
TEST_F(SchedulerTest, CallbackCancellingAnotherDueInTheSameFrame) {
    bool secondRan = false;
    Scheduler::Id second = 0;
    scheduler.Delay(&ownerA, 0.1f, [&] { scheduler.CancelAll(&ownerB); });
    second = scheduler.Delay(&ownerB, 0.2f, [&] { secondRan = true; });
    scheduler.Update(0.5f);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(scheduler.IsPending(second));
}

TEST_F(SchedulerTest, CallbackSchedulingAgainWaitsForTheNextUpdate) {
    std::vector<int> firedAt;
    // It captures itself by reference, so it must stay alive until the last run. Each zero delay
    // made inside a callback waits for the next Update; otherwise the result would be 1, 1, 1.
    std::function<void()> again = [&] {
        firedAt.push_back(frame);
        if (firedAt.size() < 3) scheduler.Delay(&ownerA, 0.0f, again);
    };
    scheduler.Delay(&ownerA, 0.0f, again);
    Run(5, 0.1f);
    EXPECT_EQ(firedAt, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, PendingStateSeenFromInsideTheCallback) {
    // Both flags start opposite to the expected result, so a callback that never ran fails the
    // test. A one-shot is already finished when its callback starts, while a repeat is still
    // pending.
    bool oneShotPending = true;
    bool repeatPending = false;
    Scheduler::Id oneShot = 0;
    Scheduler::Id repeat = 0;
    oneShot = scheduler.Delay(&ownerA, 0.1f, [&] { oneShotPending = scheduler.IsPending(oneShot); });
    repeat = scheduler.Repeat(&ownerA, 0.1f, 1.0f, [&] { repeatPending = scheduler.IsPending(repeat); });
    scheduler.Update(0.1f);
    EXPECT_FALSE(oneShotPending);
    EXPECT_TRUE(repeatPending);
}

TEST_F(SchedulerTest, ClearFromACallbackStopsTheRest) {
    int later = 0;
    scheduler.Delay(&ownerA, 0.1f, [&] { scheduler.Clear(); });
    scheduler.Delay(&ownerA, 0.2f, [&] { ++later; });
    scheduler.Repeat(&ownerB, 0.2f, 0.1f, [&] { ++later; });
    scheduler.Update(1.0f);
    scheduler.Update(1.0f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerTest, FailingCallbackIsLoggedAndOthersStillRun) {
    int runs = 0;
    // Made first with the same due time, so it throws before the other owner's call gets its turn
    // in that Update.
    scheduler.Repeat(&ownerA, 0.1f, 0.1f, [] { throw std::runtime_error("boom"); });
    scheduler.Delay(&ownerB, 0.1f, [&] { ++runs; });
    scheduler.Update(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "boom"));
    EXPECT_TRUE(scheduler.HasPending(&ownerA));  // a repeat keeps going after one failure
}

// The braces make an empty std::function, which would throw when called. Id 0 means nothing was
// scheduled.
TEST_F(SchedulerTest, EmptyFunctionIsRefused) {
    EXPECT_EQ(scheduler.Delay(&ownerA, 1.0f, {}), 0u);
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerTest, CallMadeEarlyInAFrameCountsFromThatFrame) {
    // As in the app loop: BeginFrame, input handlers (which may schedule), then Update.
    Time::Reset();
    std::vector<int> firedAt;
    // Time moves before the scheduler does. In frame 2 Time::time is 0.5 while the scheduler was
    // last updated at 0.25; counting from 0.25 would make the half-second call due at 0.75, in
    // frame 3 instead of 4. The negative number marks the zero-delay call, which runs in the same
    // frame's Update.
    auto frameStep = [&](float dt) {
        Time::BeginFrame(dt);
        ++frame;
        if (frame == 2) {
            scheduler.Delay(&ownerA, 0.5f, [&] { firedAt.push_back(frame); });  // Time::time is 0.5
            scheduler.Delay(&ownerA, 0.0f, [&] { firedAt.push_back(-frame); });
        }
        scheduler.Update(Time::deltaTime);
    };
    for (int i = 0; i < 6; ++i) frameStep(0.25f);
    EXPECT_EQ(firedAt, (std::vector<int>{-2, 4}));  // due at Time::time 1.0, frame 4
    Time::Reset();
}

TEST_F(SchedulerTest, MainIsOneInstance) {
    EXPECT_EQ(&Scheduler::Main(), &Scheduler::Main());
}

}  // namespace
}  // namespace cv
