// Speed of saving and loading a late-game player: encode + write through the local connector,
// read + decode, and a raw SQLite write of the same bytes as the yardstick for the write.
// Goals: save < 5 ms, load < 5 ms, the store's write within 2x of the raw write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// 12 villages of 15 slots, 300 quests, 7 mine rows of 6 cells, 60 counters, 10 multipliers in
// every registry.
std::unique_ptr<cv::Player> LateGamePlayer() {
    auto p = std::make_unique<cv::Player>();
    p->Guid = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    p->CurrentLocationId = "village_12";
    const char* globals[] = {"gold",   "gem",  "gemred", "gemblue",    "gemgreen",
                             "shovel", "pick", "drill",  "explosives", "coin"};
    for (int i = 0; i < 10; ++i)
        p->Wallet.resources.items.emplace_back(globals[i], 1234.567f * static_cast<float>(i + 1));
    auto fillMultipliers = [](cv::Multipliers& registry, const std::string& prefix) {
        for (int m = 0; m < 10; ++m) {
            cv::Multipliers::Multiplier entry;
            entry.Target = m % 2 ? prefix + "_" + std::to_string(m) + "/production" : "*";
            entry.FilterTarget = m % 2 ? std::optional<std::string>() : std::optional<std::string>("");
            entry.Variable = m % 2 ? std::optional<std::string>() : std::optional<std::string>("production");
            entry.ExactTarget = m % 2 == 1;
            entry.Source = prefix + "_source_" + std::to_string(m);
            entry.Value = 1.0f + 0.137f * static_cast<float>(m + 1);
            registry.List.push_back(entry);
        }
    };
    for (int l = 0; l < 12; ++l) {
        auto location = std::make_unique<cv::Location>();
        location->Id = "village_" + std::to_string(l + 1);
        location->Level = 5;
        location->IsCompleted = l < 11;
        for (const char* r : {"wood", "stone", "plank", "wheat", "brick"})
            location->Wallet.items.emplace_back(r, 987.25f);
        fillMultipliers(location->Multipliers, location->Id);
        for (int s = 0; s < 15; ++s) {
            auto slot = std::make_unique<cv::LocationSlot>();
            slot->Id = "building_" + std::to_string(s + 1);
            cv::Building& b = *slot->Building;
            b.id = slot->Id + "_" + std::to_string(l + 1);
            b.rank = 3;
            b.workers = 4;
            for (const char* u : {"speed", "storage", "output", "workers"})
                b.upgrades.items.emplace_back(u, 7.0f);
            b.TimerTarget = 12.5f;
            b.TimerValue = 3.0f / 7.0f;
            location->Slots.push_back(std::move(slot));
        }
        location->LastSaveTime = 1700000000 + l;
        location->LastGoldCollectedTime = 1700000100 + l;
        p->Locations.push_back(std::move(location));
    }
    fillMultipliers(p->Multipliers, "player");
    for (int q = 0; q < 300; ++q) {
        p->Quests.push_back({"quest_" + std::to_string(q), static_cast<float>(q) * 3.5f,
                             static_cast<float>(q), true, q < 290});
    }
    for (const char* id : {"shovel", "pick", "ads_x2"}) {
        auto timer = std::make_unique<cv::Timer>();
        timer->Id = id;
        timer->Time = 123.456f;
        auto info = std::make_shared<cv::TimerInfo>();
        info->Id = id;
        info->Duration = 600.0f;
        info->Callback = {"AddShovel"};
        timer->Info = info;
        p->Timers.push_back(std::move(timer));
    }
    for (int r = 0; r < 7; ++r) {
        cv::RowInfo row;
        row.RowId = r;
        for (int c = 0; c < 6; ++c) {
            cv::CellInfo cell;
            cell.RowId = r;
            cell.ColumnId = c;
            cell.CellMaterialType = static_cast<cv::CellMaterialType>(c % 4);
            cell.CellBonusType = static_cast<cv::CellBonusType>((r + c) % 9);
            cell.Damage = c % 3;
            row.CelIInfos.push_back(cell);
        }
        p->RowInfos.push_back(std::move(row));
    }
    for (int s = 0; s < 60; ++s)
        p->Stats.push_back({"counter_" + std::to_string(s), 1000.5f * static_cast<float>(s)});
    p->DeepAmount = 240;
    p->FirstSaveTimestamp = 1600000000;
    p->LastSaveTimestamp = 1700000200;
    return p;
}

// A fresh folder for the run's files, removed at the end.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cv-bench-save-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_SaveThroughConnector(benchmark::State& state) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    cv::PrefsStore store(folder.path / cv::PrefsStore::FileName);
    cv::PrefsSaveConnector connector(store);
    const auto player = LateGamePlayer();
    for (auto _ : state) {
        if (!connector.Save(*player)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(cv::EncodePlayer(*player).size());
}
BENCHMARK(BM_SaveThroughConnector)->Unit(benchmark::kMillisecond);

// The store's share of a save: the same bytes through SetString and Save, without encoding.
void BM_StoreWriteOnly(benchmark::State& state) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    cv::PrefsStore store(folder.path / cv::PrefsStore::FileName);
    const std::string text = cv::EncodePlayer(*LateGamePlayer());
    for (auto _ : state) {
        store.SetString(cv::PrefsSaveConnector::PlayerKey, text);
        if (!store.Save()) state.SkipWithError("store save failed");
    }
}
BENCHMARK(BM_StoreWriteOnly)->Unit(benchmark::kMillisecond);

void BM_RawSqliteWrite(benchmark::State& state) {
    BenchFolder folder;
    const std::string text = cv::EncodePlayer(*LateGamePlayer());
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "raw.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES ('player', 'string', ?1) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(upsert, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("raw write failed");
        sqlite3_reset(upsert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteWrite)->Unit(benchmark::kMillisecond);

void BM_LoadAndDecode(benchmark::State& state) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    const auto file = folder.path / cv::PrefsStore::FileName;
    {
        cv::PrefsStore store(file);
        cv::PrefsSaveConnector(store).Save(*LateGamePlayer());
    }
    for (auto _ : state) {
        // What a start does: open the file, read the stored text, decode it.
        cv::PrefsStore store(file);
        auto loaded =
            cv::PrefsSaveConnector::GetPlayerFromSave(store.GetString(cv::PrefsSaveConnector::PlayerKey));
        if (!loaded.Ok()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.Player.get());
    }
}
BENCHMARK(BM_LoadAndDecode)->Unit(benchmark::kMillisecond);

void BM_EncodeOnly(benchmark::State& state) {
    const auto player = LateGamePlayer();
    for (auto _ : state) benchmark::DoNotOptimize(cv::EncodePlayer(*player));
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeOnly(benchmark::State& state) {
    const std::string text = cv::EncodePlayer(*LateGamePlayer());
    for (auto _ : state) {
        auto decoded = cv::DecodePlayer(text);
        benchmark::DoNotOptimize(decoded.Player.get());
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
