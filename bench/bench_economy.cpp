// Speed of the economy lookups that run several times per building every quarter second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "economy/player.h"

namespace {

using cv::Multipliers;

// The variable a multiplier acts on is either part of the target, after the slash as in
// "sawmill_1_1/production", or given apart, as for the target "*"; left out, it stays nullopt.
Multipliers::Multiplier Make(std::string source, std::string target, float value,
                             std::optional<std::string> variable = std::nullopt) {
    Multipliers::Multiplier m;
    m.Source = std::move(source);
    m.Target = std::move(target);
    m.Value = value;
    m.Variable = std::move(variable);
    return m;
}

// A player in a village with 20 multipliers: 12 player-wide and 8 of the village, exact and
// pattern targets mixed, a few of which apply to the asked path.
struct World {
    cv::Player player;
    cv::Location* village = nullptr;

    World() {
        auto location = std::make_unique<cv::Location>();
        location->Id = "village_1";
        location->Level = 3;
        // Taken before the move below empties `location`. The object itself stays where it is on
        // the heap, so the pointer holds as long as the player keeps the village in Locations.
        village = location.get();
        player.Locations.push_back(std::move(location));
        player.CurrentLocationId = "village_1";
        // The village is set before the multipliers added with `true`, which belong to it.
        player.Multipliers.SetLocation(village);
        player.Wallet.SetLocation(village);
        for (int i = 0; i < 10; ++i) {
            // These ten name other buildings, so a lookup for the sawmill has entries to reject;
            // the ones written to fit "sawmill_1_1/production" are ads_x2, mill and well.
            player.Multipliers.SetMultiplier(Make("src" + std::to_string(i), "building_" + std::to_string(i) + "/production", 1.1f), false);
        }
        player.Multipliers.SetMultiplier(Make("ads_x2", "*", 2.0f, "production"), false);
        player.Multipliers.SetMultiplier(Make("mill", "sawmill_1_1/production", 1.5f), false);
        for (int i = 0; i < 6; ++i) {
            player.Multipliers.SetMultiplier(Make("v" + std::to_string(i), "house_" + std::to_string(i) + "/workers", 1.2f), true);
        }
        player.Multipliers.SetMultiplier(Make("well", "saw*/production", 1.25f), true);
        player.Multipliers.SetMultiplier(Make("field", "farm*/duration", 0.9f), true);
        // The lambda holds this World's address, so a World must not be copied or moved while it
        // is in use.
        cv::GameContext::SetPlayerSource([this] { return &player; });
    }
    // The player source outlives the World otherwise, and would point to a destroyed player.
    ~World() { cv::GameContext::Reset(); }
};

void BM_GetMultiplierValueFor(benchmark::State& state) {
    World world;
    // Built outside the loop, so that making the string is not timed.
    const std::string target = "sawmill_1_1/production";
    for (auto _ : state) benchmark::DoNotOptimize(world.player.Multipliers.GetMultiplierValueFor(target));
}
BENCHMARK(BM_GetMultiplierValueFor);

void BM_GetMultipliersFor(benchmark::State& state) {
    World world;
    const std::string target = "sawmill_1_1/production";
    for (auto _ : state) benchmark::DoNotOptimize(world.player.Multipliers.GetMultipliersFor(target));
}
BENCHMARK(BM_GetMultipliersFor);

cv::BuildingUpgradeInfo MakeUpgrade(const char* id, bool absolute, float value) {
    cv::BuildingUpgradeInfo upgrade;
    upgrade.Id = id;
    upgrade.AbsoluteValue = absolute;
    upgrade.Variables = {"duration", "production"};
    for (int level = 0; level < 10; ++level) {
        cv::BuildingUpgradeInfoLevel info;
        info.RankRequired = 1;
        // In the order of Variables: duration falls as production grows. With value 3, level 0
        // gives {12, 3} and level 9 gives {3, 12}.
        info.Values = {12.0f - level, value + level};
        upgrade.Levels.push_back(info);
    }
    return upgrade;
}

void BM_GetVariableValue(benchmark::State& state) {
    // Not passed to the measured call: its player can be reached only through GameContext.
    World world;
    cv::BuildingInfo info;
    // The same name as in the World's targets, so its production multipliers fit this building.
    info.name = "sawmill_1_1";
    info.Variables = cv::KeyValueList::Parse("resource=wood, production=2, duration=10, spend=1");
    for (int rank = 1; rank <= 5; ++rank) {
        cv::BuildingRankInfo entry;
        entry.Rank = rank;
        entry.Variables = {"production", "duration"};
        // Again in the order of Variables: rank 3 has production 5 and duration 7.
        entry.Values = {2.0f + rank, 10.0f - rank};
        info.Ranks.push_back(entry);
    }
    info.Upgrades = {MakeUpgrade("speed", true, 3), MakeUpgrade("size", true, 4), MakeUpgrade("crew", false, 1.1f)};
    // Holds the address of `info`, which is declared first and so destroyed last.
    cv::Building building(&info, 3, cv::KeyValueList::Parse("speed=2, size=1, crew=3"), 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cv::BuildingHelper::GetVariableValue(building, info, "production", 1.0f, true));
    }
}
BENCHMARK(BM_GetVariableValue);

}  // namespace
