/*
 * Drives coroutines through a RoutineRunner one Update at a time and checks in which frame each
 * wait ends. The fixture's Run raises a plain frame counter before each Update, and the coroutines
 * write that counter into logs or doneAt variables, so a test compares resume points with expected
 * frame numbers. Frame 0 stands for code that ran inside Start, before the first Update. The later
 * tests cover nested routines, exceptions that cross a co_await, stopping by id or by owner, and
 * the destruction of a suspended routine's locals.
 */
#include "engine/time/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/time/time.h"

namespace cv {
namespace {

// Resets the frame clock before the fixture's runner is built: the runner notes the frame it was
// made in, and an earlier test may have left the clock running.
struct FreshFrameClock {
    FreshFrameClock() { Time::Reset(); }
};

// FreshFrameClock has to be a base and not a member or a line in SetUp: C++ constructs bases
// before members, while SetUp runs only once the runner already exists.
class RoutineTest : public ::testing::Test, private FreshFrameClock {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Clearing the history keeps Log::Contains from matching an error that an earlier test
        // logged.
        Log::ClearHistory();
        Time::Reset();
    }
    void TearDown() override { Time::Reset(); }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            // The counter goes up before Update, so a routine resumed by the first Update reads 1.
            // It is separate from the Time clock, which Run does not advance.
            ++frame;
            runner.Update(dt);
        }
    }
    RoutineRunner runner;
    int frame = 0;
    // Only the address is used, as the key under which routines are started and stopped.
    int owner = 0;
};

// Counts how many of its kind are alive, to see that a stopped routine's locals are destroyed.
struct Alive {
    explicit Alive(int& count) : count(count) { ++count; }
    ~Alive() { --count; }
    int& count;
};

// frame is taken by reference so that each entry shows its value at that moment. A by-value
// parameter would be copied into the coroutine at the call, and every entry would be the same.
Routine Steps(std::vector<int>& log, const int& frame, int waits) {
    log.push_back(frame);
    for (int i = 0; i < waits; ++i) {
        co_await WaitFrame{};
        log.push_back(frame);
    }
}

TEST_F(RoutineTest, RunsToTheFirstWaitInsideStartThenOnceAFrame) {
    std::vector<int> log;
    const RoutineRunner::Id id = runner.Start(&owner, Steps(log, frame, 3));
    EXPECT_EQ(log, (std::vector<int>{0}));
    EXPECT_TRUE(runner.IsRunning(id));
    // Three waits give entries in frames 1, 2 and 3. The third resume also runs the coroutine to
    // its end, so frames 4 and 5 add nothing.
    Run(5, 0.1f);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(runner.IsRunning(id));
    EXPECT_EQ(runner.RunningCount(), 0);
}

TEST_F(RoutineTest, RoutineWithoutWaitsEndsInsideStart) {
    std::vector<int> log;
    const RoutineRunner::Id id = runner.Start(&owner, Steps(log, frame, 0));
    // A routine that finished inside Start still gets a real id; 0 is what Start returns when it
    // is given an empty routine.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(runner.IsRunning(id));
}

TEST_F(RoutineTest, EmptyRoutineIsNotStarted) {
    Routine empty;
    EXPECT_EQ(runner.Start(&owner, std::move(empty)), 0u);
    std::vector<int> log;
    Routine r = Steps(log, frame, 0);
    // Moving hands the coroutine over and leaves r empty, so starting r below is refused in the
    // same way as starting a default-made Routine.
    Routine moved = std::move(r);
    EXPECT_FALSE(r.Valid());
    EXPECT_TRUE(moved.Valid());
    EXPECT_EQ(runner.Start(&owner, std::move(r)), 0u);
    EXPECT_TRUE(log.empty());  // a routine does nothing until started
}

struct SecondsCase {
    float seconds;
    float dt;
    int expectedFrame;
};

class RoutineSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

Routine WaitThenMark(float seconds, int& doneAt, const int& frame) {
    co_await WaitSeconds{seconds};
    doneAt = frame;
}

TEST_P(RoutineSecondsTest, ResumesInTheFirstFrameTheTimeHasPassed) {
    const SecondsCase c = GetParam();
    int doneAt = -1;
    runner.Start(&owner, WaitThenMark(c.seconds, doneAt, frame));
    // The three extra frames let a late resume report its own frame number, which says more in a
    // failure than the initial -1.
    Run(c.expectedFrame + 3, c.dt);
    EXPECT_EQ(doneAt, c.expectedFrame);
}

// With 0.25 s frames, 0.6 s is not reached at 0.50 but at 0.75, hence frame 3. Six frames of 1/60
// s come to 0.1 s only up to float rounding, and frame 6 is still expected. A frame longer than
// the wait, 5 s against 3 s, ends it in frame 1.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineSecondsTest,
                         ::testing::Values(SecondsCase{0.5f, 0.25f, 2}, SecondsCase{0.6f, 0.25f, 3},
                                           SecondsCase{0.0f, 0.25f, 1},  // still a whole frame
                                           SecondsCase{10.0f, 1.0f, 10}, SecondsCase{0.1f, 1.0f / 60, 6},
                                           SecondsCase{3.0f, 5.0f, 1}));

Routine RealtimeWait(float seconds, int& doneAt, const int& frame) {
    co_await WaitSecondsRealtime{seconds};
    doneAt = frame;
}

TEST_F(RoutineTest, ScaledAndRealTimeWaitsCountTheirOwnClock) {
    int scaledAt = -1;
    int realAt = -1;
    runner.Start(&owner, WaitThenMark(1.0f, scaledAt, frame));
    runner.Start(&owner, RealtimeWait(1.0f, realAt, frame));
    for (int i = 0; i < 8; ++i) {
        ++frame;
        // The first argument is scaled time and the second real time. One second takes 1 / 0.125 =
        // 8 frames on the scaled clock and 1 / 0.25 = 4 on the real one.
        runner.Update(0.125f, 0.25f);  // time runs at half speed
    }
    EXPECT_EQ(realAt, 4);
    EXPECT_EQ(scaledAt, 8);
}

// The condition is taken by value, so it is stored in the coroutine and outlives the full
// expression that created the lambda. What it captured by reference still belongs to the test.
Routine UntilThenMark(std::function<bool()> condition, bool until, int& doneAt, const int& frame) {
    if (until) {
        co_await WaitUntil{std::move(condition)};
    } else {
        co_await WaitWhile{std::move(condition)};
    }
    doneAt = frame;
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int checks = 0;
    bool ready = false;
    int doneAt = -1;
    runner.Start(&owner, UntilThenMark(
                             [&] {
                                 ++checks;
                                 return ready;
                             },
                             true, doneAt, frame));
    EXPECT_EQ(checks, 0);  // not checked inside Start
    Run(3, 0.1f);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(doneAt, -1);
    ready = true;
    // The fourth check, in frame 4, is the first to see true. The count stays at 4 afterwards
    // because a finished wait does not call its condition again.
    Run(1, 0.1f);
    EXPECT_EQ(doneAt, 4);
    Run(2, 0.1f);
    EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, ConditionAlreadyTrueStillCostsAFrame) {
    int doneAt = -1;
    runner.Start(&owner, UntilThenMark([] { return true; }, true, doneAt, frame));
    EXPECT_EQ(doneAt, -1);
    Run(1, 0.1f);
    EXPECT_EQ(doneAt, 1);
}

TEST_F(RoutineTest, WaitWhileEndsWhenTheConditionStops) {
    int left = 3;
    int doneAt = -1;
    // The condition changes left, so the result depends on one call per frame: it yields 2, 1 and
    // then 0, and the third call ends the wait in frame 3.
    runner.Start(&owner, UntilThenMark([&] { return --left > 0; }, false, doneAt, frame));
    Run(5, 0.1f);
    EXPECT_EQ(doneAt, 3);
}

TEST_F(RoutineTest, UntilWithTimeLimitAsTheStartUpUsesIt) {
    // Wait for a flag or until 10 s have passed, whichever comes first.
    int doneAt = -1;
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine. startUp
    // is therefore a named local that stays in scope while the routine runs; a temporary lambda
    // would leave the captures dangling after the first wait.
    auto startUp = [&]() -> Routine {
        const double began = Time::realtimeSinceStartup;
        co_await WaitUntil{[&] { return Time::realtimeSinceStartup - began > 10.0; }};
        doneAt = frame;
    };
    runner.Start(&owner, startUp());
    for (int i = 0; i < 30; ++i) {
        ++frame;
        // BeginFrame comes before Update because it advances the realtimeSinceStartup that the
        // condition reads. After 20 frames the clock has moved exactly 10.0 s, which the strict
        // comparison still rejects.
        Time::BeginFrame(0.5f);
        runner.Update(Time::deltaTime);
    }
    EXPECT_EQ(doneAt, 21);  // 10.5 s is the first time above 10 s
}

// Lower case marks entry and upper case marks the end, each followed by the frame number, so the
// log shows both the order and the frame of every step.
Routine Child(std::string& log, const int& frame, int frames) {
    log += "c" + std::to_string(frame);
    for (int i = 0; i < frames; ++i) co_await WaitFrame{};
    log += "C" + std::to_string(frame);
}

Routine Parent(std::string& log, const int& frame) {
    log += "p" + std::to_string(frame);
    co_await Child(log, frame, 2);
    log += "m" + std::to_string(frame);
    co_await Child(log, frame, 0);  // no waits: no frame lost
    log += "P" + std::to_string(frame);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsOneStep) {
    std::string log;
    const RoutineRunner::Id id = runner.Start(&owner, Parent(log, frame));
    EXPECT_EQ(log, "p0c0");
    Run(1, 0.1f);
    EXPECT_EQ(log, "p0c0");
    Run(1, 0.1f);
    // The first child starts inside Start (c0) and ends in frame 2 (C2). The parent then goes on
    // in the same Update, and the second child, which has no waits, enters and ends there too.
    EXPECT_EQ(log, "p0c0C2m2c2C2P2");
    EXPECT_FALSE(runner.IsRunning(id));
}

// Only depth 0 waits; the outer levels are suspended on their child. When the leaf ends, the
// levels finish from the inside out in the same Update, so depth 3 gives "leaf" and then 1, 2, 3.
Routine Deep(std::string& log, int depth) {
    if (depth == 0) {
        co_await WaitSeconds{0.25f};
        log += "leaf";
        co_return;
    }
    co_await Deep(log, depth - 1);
    log += std::to_string(depth);
}

TEST_F(RoutineTest, NestedRoutinesWaitAtTheInnermostLevel) {
    std::string log;
    runner.Start(&owner, Deep(log, 3));
    Run(1, 0.125f);
    EXPECT_EQ(log, "");
    Run(1, 0.125f);
    EXPECT_EQ(log, "leaf123");
}

Routine Throws(const int& frame) {
    co_await WaitFrame{};
    throw std::runtime_error("child broke at " + std::to_string(frame));
}

Routine Catches(std::string& caught, const int& frame) {
    try {
        co_await Throws(frame);
    } catch (const std::exception& e) {
        caught = e.what();
    }
    // C++ does not allow co_await inside a catch handler, so the wait follows the try block. It
    // also shows that a routine which caught a child's failure can still suspend and resume.
    co_await WaitFrame{};
    caught += "; went on";
}

TEST_F(RoutineTest, ChildFailureReachesTheAwaitingRoutine) {
    std::string caught;
    runner.Start(&owner, Catches(caught, frame));
    Run(2, 0.1f);
    EXPECT_EQ(caught, "child broke at 1; went on");
}

TEST_F(RoutineTest, UncaughtFailureIsLoggedAndEndsTheRoutine) {
    const RoutineRunner::Id id = runner.Start(&owner, Throws(frame));
    // Update itself must not throw here: the exception ends only the routine that raised it, and
    // its message goes to the error log.
    Run(1, 0.1f);
    EXPECT_FALSE(runner.IsRunning(id));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "child broke at 1"));
}

Routine Forever(int& ticks, int& alive) {
    // The guard lives in the coroutine's own storage. As the loop has no exit, it is destroyed
    // only when the runner destroys the suspended coroutine.
    Alive guard(alive);
    while (true) {
        co_await WaitFrame{};
        ++ticks;
    }
}

TEST_F(RoutineTest, StopDestroysTheRoutineAndItNeverResumes) {
    int ticks = 0;
    int alive = 0;
    const RoutineRunner::Id id = runner.Start(&owner, Forever(ticks, alive));
    Run(2, 0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(alive, 1);
    runner.Stop(id);
    // The count is checked before another Update, so Stop has to destroy a suspended routine at
    // once and not at the next frame.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(runner.IsRunning(id));
    Run(2, 0.1f);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, StopAllStopsOnlyThatOwnerIncludingNestedChildren) {
    int ticksA = 0;
    int ticksB = 0;
    int alive = 0;
    int other = 0;
    // The guard belongs to the awaited Forever, not to the wrapper. The drop from 2 to 1 after
    // StopAll therefore proves that destroying the outer routine destroys its child as well.
    auto wrapper = [&]() -> Routine { co_await Forever(ticksA, alive); };
    runner.Start(&owner, wrapper());
    runner.Start(&other, Forever(ticksB, alive));
    Run(1, 0.1f);
    EXPECT_EQ(alive, 2);
    runner.StopAll(&owner);
    EXPECT_EQ(alive, 1);
    Run(2, 0.1f);
    EXPECT_EQ(ticksA, 1);
    EXPECT_EQ(ticksB, 3);
    EXPECT_EQ(runner.RunningCount(), 1);
}

TEST_F(RoutineTest, RoutineStoppingItselfFinishesItsStepAndNeverResumes) {
    int alive = 0;
    std::string log;
    RoutineRunner::Id id = 0;
    auto self = [&]() -> Routine {
        Alive guard(alive);
        co_await WaitFrame{};
        // Destroying a coroutine that is not suspended is undefined behaviour, so the destruction
        // has to wait until this step reaches its next co_await. By the end of that Update the
        // guard is gone.
        runner.StopAll(&owner);
        log += "after stop;";  // the step goes on to its next wait
        co_await WaitFrame{};
        log += "never";
    };
    id = runner.Start(&owner, self());
    Run(1, 0.1f);
    EXPECT_EQ(log, "after stop;");
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(runner.IsRunning(id));
    Run(2, 0.1f);
    EXPECT_EQ(log, "after stop;");
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateWaitsForTheNextFrame) {
    std::vector<int> log;
    auto starter = [&]() -> Routine {
        co_await WaitFrame{};
        runner.Start(&owner, Steps(log, frame, 2));
    };
    runner.Start(&owner, starter());
    Run(4, 0.1f);
    // Steps logs 1 inside Start, while the runner is in the middle of frame 1. Had the same Update
    // also resumed it, the log would be 1, 1, 2.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, RoutineStartedEarlyInAFrameDoesNotResumeInThatFrame) {
    // The app loop begins a frame (frameCount + 1), runs delayed calls that may start routines,
    // then updates the routines: a routine started there must wait for the next frame.
    std::vector<int> log;
    Time::BeginFrame(0.1f);
    ++frame;
    runner.Update(0.1f);
    Time::BeginFrame(0.1f);
    ++frame;
    // Start runs in frame 2 and logs 2. The runner has to recognise that the routine was started
    // in the current clock frame, or the Update below would resume it at once and log 2 twice.
    runner.Start(&owner, Steps(log, frame, 1));  // before this frame's Update
    runner.Update(0.1f);
    EXPECT_EQ(log, (std::vector<int>{2}));
    Time::BeginFrame(0.1f);
    ++frame;
    runner.Update(0.1f);
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

TEST_F(RoutineTest, ClearStopsEverything) {
    int ticks = 0;
    int alive = 0;
    runner.Start(&owner, Forever(ticks, alive));
    // A null owner is accepted, and Clear reaches such a routine too, although it has no owner to
    // stop it by.
    runner.Start(nullptr, Forever(ticks, alive));
    runner.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(runner.RunningCount(), 0);
    Run(1, 0.1f);
    EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, RunnerGoingAwayDestroysItsRoutines) {
    int ticks = 0;
    int alive = 0;
    {
        RoutineRunner local;
        local.Start(&owner, Forever(ticks, alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace cv
