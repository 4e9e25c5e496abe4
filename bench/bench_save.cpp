// Speed of saving and loading a late-game player (scale 1, about 120 kB) and of one ten times
// as large (scale 10, about 1.2 MB).
//   BM_SaveVersusRawWrite/scale  every iteration changes the player throughout (the save time
//       30 s on, and the cycle timer of every building, not only the current village's), saves
//       it through the local connector and, in the same iteration, writes the very same bytes
//       to a second file with plain SQLite set up like the store (WAL, full sync): the
//       yardstick for the write. Equal bytes would let SQLite skip the unchanged pages, and the
//       sync with them, so no two saves are equal. Reports median and mean of both (every tenth
//       save also writes a backup: in the mean, not in the median), the ratio of the medians,
//       and the shares of the save: the median time to encode those bytes, and to write them
//       through a bare store (no connector, no backups).
//   BM_EncodeOnly, BM_DecodeOnly, BM_LoadAndDecode/scale
// Goals: the 1.2 MB save < 5 ms, load < 5 ms, the save within 2x of the raw write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "common/log.h"
#include "economy/player.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"

namespace {

// 12 villages of 15 slots, 300 quests, 7 mine rows of 6 cells, 60 counters, 10 multipliers in
// every registry; `scale` times the villages, quests and counters.
std::unique_ptr<cv::Player> LateGamePlayer(int scale = 1) {
    auto p = std::make_unique<cv::Player>();
    p->Guid = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    p->CurrentLocationId = "village_" + std::to_string(12 * scale);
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
    for (int l = 0; l < 12 * scale; ++l) {
        auto location = std::make_unique<cv::Location>();
        location->Id = "village_" + std::to_string(l + 1);
        location->Level = 5;
        location->IsCompleted = l < 12 * scale - 1;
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
    for (int q = 0; q < 300 * scale; ++q) {
        p->Quests.push_back({"quest_" + std::to_string(q), static_cast<float>(q) * 3.5f, static_cast<float>(q), true,
                             q < 300 * scale - 10});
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
    for (int s = 0; s < 60 * scale; ++s)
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

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Mean(const std::vector<double>& values) {
    return values.empty() ? 0.0
                          : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// What changes between two saves of a running game, and more: every building's cycle timer
// (spread over the whole text, so no page of it stays the same) and the save time.
void PlayOn(cv::Player& player, int save) {
    player.LastSaveTimestamp += 30;
    int n = 0;
    for (const auto& location : player.Locations) {
        for (const auto& slot : location->Slots) {
            slot->Building->TimerValue = static_cast<float>((save * 7 + n++) % 1250) / 100.0f;
        }
    }
}

// The player's text written with plain SQLite into a file set up like the store's.
class RawWriter {
  public:
    explicit RawWriter(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, type, value) VALUES ('player', 'string', ?1) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
    }
    ~RawWriter() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }
    RawWriter(const RawWriter&) = delete;
    RawWriter& operator=(const RawWriter&) = delete;

    bool Write(const std::string& text) {
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_bind_text(upsert, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        ok = sqlite3_step(upsert) == SQLITE_DONE && ok;
        sqlite3_reset(upsert);
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

  private:
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
};

void BM_SaveVersusRawWrite(benchmark::State& state) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    cv::PrefsStore store(folder.path / cv::PrefsStore::FileName);
    cv::PrefsSaveConnector connector(store);
    cv::PrefsStore bareStore(folder.path / "bare.sqlite3");
    RawWriter raw(folder.path / "raw.sqlite3");
    const auto player = LateGamePlayer(static_cast<int>(state.range(0)));
    std::vector<double> saves, encodings, stores, writes;
    std::string text;
    int save = 0;
    for (auto _ : state) {
        PlayOn(*player, ++save);
        text = std::string();  // a real save has no earlier text still held
        const auto start = Clock::now();
        if (!connector.Save(*player)) state.SkipWithError("save failed");
        const auto saved = Clock::now();
        text = cv::EncodePlayer(*player);
        const auto encoded = Clock::now();
        bareStore.SetString(cv::PrefsSaveConnector::PlayerKey, text);
        if (!bareStore.Save()) state.SkipWithError("store write failed");
        const auto stored = Clock::now();
        if (!raw.Write(text)) state.SkipWithError("raw write failed");
        const auto written = Clock::now();
        saves.push_back(Milliseconds(start, saved));
        encodings.push_back(Milliseconds(saved, encoded));
        stores.push_back(Milliseconds(encoded, stored));
        writes.push_back(Milliseconds(stored, written));
        state.SetIterationTime(Milliseconds(start, saved) / 1000.0);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["save_ms"] = Median(saves);
    state.counters["save_mean_ms"] = Mean(saves);
    state.counters["raw_ms"] = Median(writes);
    state.counters["raw_mean_ms"] = Mean(writes);
    state.counters["save/raw"] = Median(writes) > 0.0 ? Median(saves) / Median(writes) : 0.0;
    state.counters["encode_ms"] = Median(encodings);
    state.counters["store_ms"] = Median(stores);
}
BENCHMARK(BM_SaveVersusRawWrite)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadAndDecode(benchmark::State& state) {
    cv::Log::SetEcho(false);
    BenchFolder folder;
    const auto file = folder.path / cv::PrefsStore::FileName;
    {
        cv::PrefsStore store(file);
        cv::PrefsSaveConnector(store).Save(*LateGamePlayer(static_cast<int>(state.range(0))));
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
BENCHMARK(BM_LoadAndDecode)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_EncodeOnly(benchmark::State& state) {
    const auto player = LateGamePlayer(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(cv::EncodePlayer(*player));
}
BENCHMARK(BM_EncodeOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_DecodeOnly(benchmark::State& state) {
    const std::string text = cv::EncodePlayer(*LateGamePlayer(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto decoded = cv::DecodePlayer(text);
        benchmark::DoNotOptimize(decoded.Player.get());
    }
}
BENCHMARK(BM_DecodeOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
