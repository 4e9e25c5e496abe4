// What the backup ring costs a save: a late-game player saved through the local connector at the
// game's cadence (every 30 s of game clock, so a backup every tenth save), the same save with a
// backup every time (the worst case), and the plain store write of the same bytes, which is what
// a save was before backups. Goal: the save at the game's cadence within 1.5x of the plain one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/log.h"
#include "economy/player.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"

namespace {

// The shape of a late game: 12 villages of 15 slots, 300 quests, 60 counters, multipliers.
std::unique_ptr<cv::Player> LateGamePlayer() {
    auto p = std::make_unique<cv::Player>();
    p->Guid = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    p->CurrentLocationId = "village_12";
    for (const char* r : {"gold", "gem", "shovel", "pick", "drill", "explosives", "coin"})
        p->Wallet.resources.items.emplace_back(r, 1234.5f);
    for (int l = 0; l < 12; ++l) {
        auto location = std::make_unique<cv::Location>();
        location->Id = "village_" + std::to_string(l + 1);
        location->Level = 5;
        for (const char* r : {"wood", "stone", "plank", "wheat", "brick"}) location->Wallet.items.emplace_back(r, 987.25f);
        for (int m = 0; m < 10; ++m) {
            cv::Multipliers::Multiplier entry;
            entry.Target = location->Id + "_" + std::to_string(m) + "/production";
            entry.Source = location->Id + "_source_" + std::to_string(m);
            entry.Value = 1.0f + 0.137f * static_cast<float>(m + 1);
            location->Multipliers.List.push_back(entry);
        }
        for (int s = 0; s < 15; ++s) {
            auto slot = std::make_unique<cv::LocationSlot>();
            slot->Id = "building_" + std::to_string(s + 1);
            cv::Building& b = *slot->Building;
            b.id = slot->Id + "_" + std::to_string(l + 1);
            b.rank = 3;
            b.workers = 4;
            for (const char* u : {"speed", "storage", "output", "workers"}) b.upgrades.items.emplace_back(u, 7.0f);
            b.TimerTarget = 12.5f;
            b.TimerValue = 3.0f / 7.0f;
            location->Slots.push_back(std::move(slot));
        }
        location->LastSaveTime = 1700000000 + l;
        p->Locations.push_back(std::move(location));
    }
    for (int q = 0; q < 300; ++q)
        p->Quests.push_back({"quest_" + std::to_string(q), static_cast<float>(q) * 3.5f, static_cast<float>(q), true, q < 290});
    for (int s = 0; s < 60; ++s) p->Stats.push_back({"counter_" + std::to_string(s), 1000.5f * static_cast<float>(s)});
    p->LastSaveTimestamp = 1700000200;
    return p;
}

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cv-bench-backups-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// A save as it was before backups: encode, then one store write.
void BM_SaveWithoutBackups(benchmark::State& state) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    cv::PrefsStore store(folder.path / cv::PrefsStore::FileName);
    const auto player = LateGamePlayer();
    for (auto _ : state) {
        player->LastSaveTimestamp += 30;
        store.SetString(cv::PrefsSaveConnector::PlayerKey, cv::EncodePlayer(*player));
        if (!store.Save()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(cv::EncodePlayer(*player).size());
}
BENCHMARK(BM_SaveWithoutBackups)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Saves `secondsApart` of game clock apart through the connector, which keeps the backups.
void SaveWithBackups(benchmark::State& state, std::int64_t secondsApart) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    cv::PrefsStore store(folder.path / cv::PrefsStore::FileName);
    cv::PrefsSaveConnector connector(store);
    const auto player = LateGamePlayer();
    for (auto _ : state) {
        player->LastSaveTimestamp += secondsApart;
        if (!connector.Save(*player)) state.SkipWithError("save failed");
    }
    // Backup ids count every backup ever made.
    const auto ring = store.Backups();
    const double made = ring.empty() ? 0.0 : static_cast<double>(ring.front().Id);
    state.counters["backups_per_save"] = made / static_cast<double>(state.iterations());
}

void BM_SaveWithBackupsAtTheGamesCadence(benchmark::State& state) {
    SaveWithBackups(state, 30);
}
BENCHMARK(BM_SaveWithBackupsAtTheGamesCadence)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveWithABackupEveryTime(benchmark::State& state) {
    SaveWithBackups(state, cv::PrefsSaveConnector::BackupPeriod);
}
BENCHMARK(BM_SaveWithABackupEveryTime)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
