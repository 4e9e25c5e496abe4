// Cost of catching a timer up with a long absence: a year away on a repeating 600 s refill
// timer completes 52 560 times, each running its refill callback (the purse is full, so the
// callback only compares). Goal: well under 10 ms, so a return after a long break does not stall.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "economy/game_context.h"
#include "economy/player.h"
#include "economy/timer_controller.h"

namespace {

constexpr std::int64_t Year = 365LL * 24 * 3600;

void BM_OneYearCatchUp(benchmark::State& state) {
    cv::Balance balance;
    balance.Globals = cv::KeyValueList::Parse("shovel/max=10");
    auto shovel = std::make_shared<cv::TimerInfo>();
    shovel->Id = "shovel";
    shovel->Duration = 600;
    shovel->AutoCreate = true;
    shovel->IsRepeating = true;
    shovel->Callback = {"AddShovel"};
    balance.Timers.push_back(shovel);

    cv::Player player;
    player.Wallet.Add("shovel", 10);
    std::int64_t now = 1'700'000'000;
    player.LastSaveTimestamp = now;
    cv::GameContext::SetPlayerSource([&player] { return &player; });
    cv::GameContext::SetClock([&now] { return now; });
    cv::GameContext::SetBalance(&balance);
    cv::TimerController::ResetInstance();
    cv::TimerController& controller = *cv::TimerController::Create(balance);

    for (auto _ : state) {
        now += Year;
        controller.OnApplicationFocus(true);
        benchmark::DoNotOptimize(player.Timers.front()->Time);
    }
    state.counters["completions"] = static_cast<double>(Year / 600);

    cv::TimerController::ResetInstance();
    cv::GameContext::Reset();
}
BENCHMARK(BM_OneYearCatchUp)->Unit(benchmark::kMillisecond);

}  // namespace
