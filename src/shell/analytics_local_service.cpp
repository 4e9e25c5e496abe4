/*
 * Appends analytics calls to a SQLite table and holds that table within limits of age, size and
 * free disk space. The constructor opens and prepares the database; on failure it closes it, and
 * Record then returns at once while global properties still change in memory. Calls pass through
 * Record, which runs Housekeeping at intervals, writes nothing while the disk is low, and tries a
 * second insert after DropOldest when the first one found the database full.
 */
#include "shell/analytics_local_service.h"

#include <sqlite3.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "common/log.h"
#include "persistence/data_directory.h"
#include "persistence/save_controller.h"

namespace cv {
namespace {

LocalAnalyticsService::FreeSpaceProbe& Probe() {
    static LocalAnalyticsService::FreeSpaceProbe probe;
    return probe;
}

std::uintmax_t FreeBytes(const std::filesystem::path& file) {
    if (const auto& probe = Probe()) return probe(file);
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(file.parent_path(), ec);
    // Unknown is not "full": the cap on the file still holds.
    return ec ? std::numeric_limits<std::uintmax_t>::max() : space.available;
}

}  // namespace

void LocalAnalyticsService::SetFreeSpaceProbe(FreeSpaceProbe probe) {
    Probe() = std::move(probe);
}

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path file) : file(std::move(file)) {
    auto fail = [this](const std::string& why) {
        Log::Error("Analytics file " + (this->file.empty() ? std::string("(none)") : this->file.string()) +
                   ": " + why + "; analytics are not recorded in this run");
        db.Close();
    };
    std::string error;
    // The parameter has the member's name and was moved from above, so this body must say
    // this->file to reach the path.
    if (this->file.empty() ||
        (this->file.has_parent_path() && !EnsureDirectory(this->file.parent_path(), error))) {
        fail(error.empty() ? "no data folder is known" : error);
        return;
    }
    if (!db.Open(this->file, SqliteDatabase::Mode::ReadWriteCreate)) {
        fail(SqliteDatabase::Describe(db.ErrorCode()));
        return;
    }
    // Waits up to 200 ms for a lock held by another connection, such as someone reading the file,
    // before a statement fails.
    db.SetBusyTimeout(200);
    if (!db.Exec("PRAGMA journal_mode=WAL") || !db.Exec("PRAGMA synchronous=NORMAL") ||
        !db.Exec("CREATE TABLE IF NOT EXISTS analytics (id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER "
                 "NOT NULL, "
                 "kind TEXT NOT NULL, name TEXT NOT NULL, value, properties TEXT)")) {
        fail(SqliteDatabase::Describe(db.ErrorCode()) + " (" + db.ErrorMessage() + ")");
        return;
    }
    // The cap: a full record fails an insert with "disk full" instead of growing (a file from
    // before the cap keeps its size until rows give way and the file is compacted).
    const std::string pages = std::to_string(MaxFileBytes / 4096);
    db.Exec("PRAGMA page_size=4096");
    // With 4096-byte pages, 4 MiB comes to 1024 pages. SQLite does not store this limit in the
    // file, so it is set at each opening.
    db.Exec(("PRAGMA max_page_count=" + pages).c_str());
    db.Exec("PRAGMA journal_size_limit=1048576");
    // A checkpoint is tried once the write-ahead log reaches 256 pages, which is 1 MiB at 4096
    // bytes each, the same size as the journal limit above.
    db.Exec("PRAGMA wal_autocheckpoint=256");
    // Must run before the size check below, because it sets diskLow, which decides whether the
    // file may be compacted.
    Housekeeping();
    std::error_code ec;
    // On error file_size returns the largest possible value, which would pass as oversized, hence
    // the test of ec after it.
    if (std::filesystem::file_size(this->file, ec) > MaxFileBytes && !ec) {
        // A record from before the cap: only the newest rows stay, and the file shrinks to fit.
        auto trim = db.Prepare("DELETE FROM analytics WHERE id <= (SELECT max(id) FROM analytics) - ?1");
        if (trim.Valid()) {
            // With a highest id of 25000, the rows up to id 15000 go. Gaps in the ids can leave
            // fewer than 10000 rows.
            trim.Bind(1, static_cast<std::int64_t>(RowsKeptWhenCompacting));
            trim.Step();
        }
        // Deleting rows only frees pages inside the file; VACUUM is what shrinks it. It needs disk
        // space for a temporary copy, so it is left out when the disk is low.
        if (!diskLow) db.Exec("VACUUM");
    }
}

bool LocalAnalyticsService::Housekeeping() {
    sinceCheck = 0;
    // Worked out afresh at each check, so recording resumes once space has been freed.
    diskLow = FreeBytes(file) < MinFreeBytes;
    if (diskLow && !reportedLowDisk) {
        reportedLowDisk = true;
        Log::Warning("Analytics file " + file.string() +
                     ": the disk is nearly full; analytics are not recorded, so the save keeps its room");
    }
    auto old = db.Prepare("DELETE FROM analytics WHERE time < ?1");
    if (old.Valid()) {
        old.Bind(1, static_cast<std::int64_t>(SaveController::GetTimestamp() - MaxAgeSeconds));
        old.Step();
    }
    return !diskLow;
}

// Of 4000 rows the oldest 1000 go. Of 3 rows the division gives 0, and max raises it to 1, so a
// table with rows always gives up at least one.
bool LocalAnalyticsService::DropOldest() {
    auto drop = db.Prepare(
        "DELETE FROM analytics WHERE id IN (SELECT id FROM analytics ORDER BY id LIMIT "
        "max(1, (SELECT count(*) FROM analytics) / 4))");
    if (!drop.Valid()) return false;
    drop.Step();
    // Deleting nothing counts as failure, so Record does not repeat an insert that has gained no
    // room.
    return !drop.Failed() && sqlite3_changes(db.Handle()) > 0;
}

void LocalAnalyticsService::GameStart() {
    Record("game_start", "", nullptr, true);
}

void LocalAnalyticsService::FeatureUnlocked(const std::string& featureType, const std::string& featureName) {
    const AnalyticsValue value = featureName;
    Record("feature_unlocked", featureType, &value, true);
}

void LocalAnalyticsService::SetGlobalProperty(const std::string& name, const AnalyticsValue& value) {
    // Stored before recording, so the property is kept for later events even when its own row is
    // not written.
    properties[name] = value;
    Record("property", name, &value, false);
}

void LocalAnalyticsService::SetHardCurrency(int amount) {
    const AnalyticsValue value = amount;
    Record("hard_currency", "gem", &value, true);
}

std::string LocalAnalyticsService::PropertiesJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& property : properties) {
        const std::string& name = property.first;  // a named local: clang 14 cannot capture a binding
        std::visit([&](const auto& v) { json[name] = v; }, property.second);
    }
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw out of the analytics call.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalyticsService::Record(const char* kind, const std::string& name, const AnalyticsValue* value,
                                   bool withProperties) {
    if (!db.IsOpen()) return;
    // Counting comes before the diskLow test, so skipped records still lead to the next check, the
    // one that can clear the flag.
    if (++sinceCheck >= CheckEvery) Housekeeping();
    if (diskLow) return;
    if (Insert(kind, name, value, withProperties)) return;
    // At the cap: the oldest rows give way, once per record.
    if (db.ErrorCode() == SQLITE_FULL && DropOldest() && Insert(kind, name, value, withProperties)) return;
    if (!reportedWriteFailure) {
        // Once per run: analytics must not flood the log.
        reportedWriteFailure = true;
        Log::Error("Analytics file " + file.string() + ": a record was not written (" + db.ErrorMessage() +
                   ")");
    }
}

bool LocalAnalyticsService::Insert(const char* kind, const std::string& name, const AnalyticsValue* value,
                                   bool withProperties) {
    auto insert =
        db.Prepare("INSERT INTO analytics (time, kind, name, value, properties) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (insert.Valid()) {
        insert.Bind(1, static_cast<std::int64_t>(SaveController::GetTimestamp()));
        insert.Bind(2, std::string_view(kind));
        insert.Bind(3, std::string_view(name));
        // The value column has no declared type, so text, integers and floats are stored as they
        // are bound, without conversion.
        if (!value)
            insert.BindNull(4);
        else if (const auto* s = std::get_if<std::string>(value))
            insert.Bind(4, std::string_view(*s));
        else if (const auto* i = std::get_if<int>(value))
            insert.Bind(4, static_cast<std::int64_t>(*i));
        else
            insert.Bind(4, static_cast<double>(std::get<float>(*value)));
        if (withProperties)
            insert.Bind(5, std::string_view(PropertiesJson()));
        else
            insert.BindNull(5);
        insert.Step();
    }
    return insert.Valid() && !insert.Failed();
}

}  // namespace cv
