// Speed of one village's simulation with 10, 40 and 160 buildings: the frame step and the
// quarter-second step of the village screen, and the away-earnings calculation of a visit. A
// village four times as large should cost about four times as much.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/location_controller.h"
#include "economy/piggy_bank_controller.h"
#include "economy/player.h"

namespace {

constexpr float frameTime = 1.0f / 60.0f;
constexpr std::int64_t enteredAt = 1'700'000'000;

struct Kind {
    const char* prefix;
    const char* logic;
    const char* variables;
    int workerRequired;
};

const Kind producers[] = {
    {"sawmill", "ResourceBuildingLogic", "resource=wood, duration=8, production=2", 1},
    {"quarry", "ResourceBuildingLogic", "resource=stone, duration=12, production=2", 1},
    {"farm", "ResourceBuildingLogic", "resource=wheat, duration=10, production=3", 1},
};
const Kind converters[] = {
    {"plankmill", "ConverterBuildingLogic",
     "resource=plank, material=wood, duration=15, spend=3, production=1", 1},
    {"brickworks", "ConverterBuildingLogic",
     "resource=brick, material=stone, duration=20, spend=4, production=1", 1},
};
const Kind house = {"house", "HouseBuildingLogic", "resource=wheat, workers=4", 0};
// One village-wide boost of all production and a shorter cycle for the sawmills.
const Kind statue = {"statue", "MultiplierBuildingLogic",
                     "target=*|saw*, variable=production|duration, source=bonus|speed, bonus=1.2, speed=0.9",
                     0};

// Five ranks, each changing the named variables, so every lookup walks the rank table.
void AddRanks(cv::BuildingInfo& info, std::vector<std::string> variables, float base, float step) {
    for (int rank = 1; rank <= 5; ++rank) {
        cv::BuildingRankInfo entry;
        entry.Rank = rank;
        entry.Variables = variables;
        for (std::size_t i = 0; i < variables.size(); ++i) entry.Values.push_back(base + step * rank);
        info.Ranks.push_back(std::move(entry));
    }
}

cv::BuildingUpgradeInfo MakeUpgrade(const char* id, const char* variable, bool absolute, float first,
                                    float step) {
    cv::BuildingUpgradeInfo upgrade;
    upgrade.Id = id;
    upgrade.AbsoluteValue = absolute;
    upgrade.Variables = {variable};
    for (int level = 0; level < 10; ++level) {
        cv::BuildingUpgradeInfoLevel entry;
        entry.RankRequired = 1;
        entry.Values = {first + step * level};
        upgrade.Levels.push_back(std::move(entry));
    }
    return upgrade;
}

// The kind of each slot: half producers, a quarter converters and a quarter houses
// interleaved, and one statue, the eighth.
const Kind& KindOf(int slot) {
    if (slot == 7) return statue;
    switch (slot % 4) {
        case 1:
            return converters[(slot / 4) % 2];
        case 3:
            return house;
        default:
            return producers[(slot / 2) % 3];
    }
}

// A player in a village of built buildings with their behaviours bound, the boost running, and
// a purse that feeds every converter for as long as the benchmark runs.
struct Village {
    cv::Player player;
    cv::Balance balance;
    std::unique_ptr<cv::LocationController> controller;
    std::int64_t now = enteredAt;

    explicit Village(int buildingCount) {
        cv::Log::SetEcho(false);
        cv::GameContext::SetPlayerSource([this] { return &player; });
        cv::GameContext::SetClock([this] { return now; });
        cv::GameContext::SetBalance(&balance);
        balance.Globals = cv::KeyValueList::Parse("offline/max=7200");

        auto info = std::make_unique<cv::LocationInfo>();
        info->Id = "village_1";
        info->Resources =
            cv::ResourceList(cv::KeyValueList::Parse("wood=100000, stone=100000, wheat=100000"));
        for (int slot = 0; slot < buildingCount; ++slot) {
            const Kind& kind = KindOf(slot);
            auto building = std::make_unique<cv::BuildingInfo>();
            building->name = std::string(kind.prefix) + "_1_" + std::to_string(slot + 1);
            building->LogicId = kind.logic;
            building->Variables = cv::KeyValueList::Parse(kind.variables);
            building->WorkerRequired = kind.workerRequired;
            if (&kind == &house) {
                AddRanks(*building, {"workers"}, 3.0f, 1.0f);
            } else if (&kind == &statue) {
                AddRanks(*building, {"bonus"}, 1.1f, 0.05f);
            } else {
                AddRanks(*building, {"production"}, 1.0f, 0.5f);
                building->Upgrades = {MakeUpgrade("yield", "production", true, 2.0f, 0.5f),
                                      MakeUpgrade("speed", "duration", false, 1.0f, -0.03f)};
            }
            cv::LocationSlotInfo slotInfo;
            slotInfo.Id = std::string(kind.prefix) + "_" + std::to_string(slot + 1);
            slotInfo.BuildingInfo = building.get();
            slotInfo.Rank = 1 + slot % 5;
            slotInfo.Workers = kind.workerRequired + slot % 3;
            if (!building->Upgrades.empty()) {
                slotInfo.Upgrades = cv::KeyValueList::Parse(slot % 3 ? "yield=3, speed=2" : "speed=4");
            }
            info->Slots.push_back(std::move(slotInfo));
            balance.Buildings.push_back(std::move(building));
        }
        balance.Locations.push_back(std::move(info));

        cv::Multipliers::Multiplier boost;
        boost.Source = "ads_x2";
        boost.Target = "*";
        boost.Variable = "production";
        boost.Value = 2.0f;
        player.Multipliers.SetMultiplier(boost, false);

        player.CurrentLocationId = "village_1";
        controller = std::make_unique<cv::LocationController>(balance, "village_1", nullptr);
        cv::Log::ClearHistory();
    }
    ~Village() {
        controller.reset();
        cv::GameContext::Reset();
    }

    cv::Location& Location() { return *controller->Location(); }
};

void VillageSizes(benchmark::internal::Benchmark* b) {
    for (const int buildings : {10, 40, 160}) b->Arg(buildings);
}

void BM_LocationOnUpdate(benchmark::State& state) {
    const int buildingCount = static_cast<int>(state.range(0));
    Village village(buildingCount);
    const float woodBefore = village.player.Wallet.Get("wood");
    for (auto _ : state) village.controller->OnUpdate(frameTime);
    state.counters["buildings"] = buildingCount;
    // Proof that cycles complete at the game's pace: the sawmills' net wood per simulated minute.
    const double minutes = static_cast<double>(state.iterations()) * frameTime / 60.0;
    state.counters["wood/min"] = (village.player.Wallet.Get("wood") - woodBefore) / minutes;
}
BENCHMARK(BM_LocationOnUpdate)->Apply(VillageSizes)->Unit(benchmark::kMicrosecond);

void BM_LocationOnUpdate25(benchmark::State& state) {
    const int buildingCount = static_cast<int>(state.range(0));
    Village village(buildingCount);
    for (auto _ : state) village.controller->OnUpdate25();
    state.counters["buildings"] = buildingCount;
}
BENCHMARK(BM_LocationOnUpdate25)->Apply(VillageSizes)->Unit(benchmark::kMicrosecond);

// The village screen's real second: 60 frames and 4 quarter-second steps.
void BM_LocationOneSecond(benchmark::State& state) {
    Village village(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            village.controller->OnUpdate(frameTime);
            if (frame % 15 == 0) village.controller->OnUpdate25();
        }
    }
}
BENCHMARK(BM_LocationOneSecond)->Apply(VillageSizes)->Unit(benchmark::kMicrosecond);

// Away for two hours. The calculation writes a log line per converter and one for the boost;
// echo to stderr is off, the in-memory history still takes them.
void BM_PiggyBankCalculate(benchmark::State& state) {
    const int buildingCount = static_cast<int>(state.range(0));
    Village village(buildingCount);
    village.now = enteredAt + 7200;
    cv::Location& location = village.Location();
    const cv::LocationInfo& info = *village.balance.Locations.front();
    const cv::PiggyBankController piggyBank;
    float wood = 0.0f;
    const auto onCalculated = [&wood](const cv::ResourceList& resources, std::int64_t) {
        wood = resources.Get("wood");
    };
    for (auto _ : state) {
        piggyBank.Calculate(village.balance, village.player, &location, &info, enteredAt, onCalculated);
        benchmark::DoNotOptimize(wood);
    }
    state.counters["buildings"] = buildingCount;
}
BENCHMARK(BM_PiggyBankCalculate)->Apply(VillageSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
