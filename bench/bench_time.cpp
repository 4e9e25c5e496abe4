// Per-frame cost of the engine's timing tools with a busy screen's worth of work in flight.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"

namespace {

constexpr int Count = 1000;
constexpr float Frame = 1.0f / 60.0f;

void BM_TweenUpdate(benchmark::State& state) {
    cv::TweenManager tweens;
    std::vector<float> values(Count);
    for (int i = 0; i < Count; ++i) {
        // The vector gets its full size first, so the element addresses the tweens hold stay
        // valid. Endless loops keep all 1000 tweens in flight; a single pass of one second would
        // end after about 60 updates.
        tweens.TweenFloat(&values[i], 0.0f, 1.0f, 1.0f, [&values, i](float v) { values[i] = v; })
            .SetLoops(-1, cv::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = Count;
}
BENCHMARK(BM_TweenUpdate);

void BM_SchedulerAllDue(benchmark::State& state) {
    cv::Scheduler scheduler;
    int calls = 0;
    // The interval equals the step passed to Update, which is what brings the repeats due on each
    // frame.
    for (int i = 0; i < Count; ++i) scheduler.Repeat(&calls, 0.0f, Frame, [&calls] { ++calls; });
    for (auto _ : state) {
        scheduler.Update(Frame);
        benchmark::DoNotOptimize(calls);
    }
    state.counters["repeats"] = Count;
}
BENCHMARK(BM_SchedulerAllDue);

void BM_SchedulerNoneDue(benchmark::State& state) {
    cv::Scheduler scheduler;
    int calls = 0;
    // A delay of 1.0e6 s lies 60 million steps of 1/60 s ahead, so the loop measures waiting
    // entries alone.
    for (int i = 0; i < Count; ++i) scheduler.Delay(&calls, 1.0e6f, [&calls] { ++calls; });
    for (auto _ : state) {
        scheduler.Update(Frame);
        benchmark::DoNotOptimize(calls);
    }
    state.counters["pending"] = Count;
}
BENCHMARK(BM_SchedulerNoneDue);

// The counter is held by reference across each suspension, so it has to outlive the routine.
cv::Routine Forever(int& frames) {
    for (;;) {
        co_await cv::WaitFrame{};
        ++frames;
    }
}

void BM_RoutineUpdate(benchmark::State& state) {
    cv::Time::Reset();
    cv::RoutineRunner runner;
    int frames = 0;
    for (int i = 0; i < Count; ++i) runner.Start(&frames, Forever(frames));
    for (auto _ : state) {
        cv::Time::BeginFrame(Frame);
        runner.Update(Frame);
        benchmark::DoNotOptimize(frames);
    }
    // frames is declared after runner and so destroyed first; the endless routines are dropped
    // here while their counter still exists.
    runner.Clear();
    state.counters["routines"] = Count;
}
BENCHMARK(BM_RoutineUpdate);

}  // namespace
