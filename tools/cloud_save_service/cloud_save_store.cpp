/*
 * Keeps users and their save slots in two SQLite tables, reached through the one database handle
 * that Open sets up, so Open must succeed before other calls. Lookups prepare a statement, bind
 * its values and turn the rows into records, with both user lookups sharing ReadUser. Writes are
 * upserts keyed on the primary key, so saving the same user or slot again replaces the stored row
 * instead of adding a second one.
 */
#include "cloud_save_store.h"

#include <algorithm>
#include <iterator>

namespace cv::cloud_service {
namespace {

// The order is a contract with ReadUser and IdNames: uuid is column 0 and IdNames[i] is column i +
// 1. Change both lists together.
constexpr const char* UserColumns = "uuid, device_id, gaid, idfa, google, icloud, provider1, provider2";

bool IsIdName(const std::string& name) {
    return std::find(std::begin(IdNames), std::end(IdNames), name) != std::end(IdNames);
}

}  // namespace

bool CloudSaveStore::Open(const std::filesystem::path& file, std::string& error) {
    if (!db.Open(file, SqliteDatabase::Mode::ReadWriteCreate)) {
        error = "cannot open " + file.string() + ": " + db.ErrorMessage();
        return false;
    }
    db.SetBusyTimeout(2000);
    // IF NOT EXISTS keeps the data of a file that already has the tables, but it also means a
    // column added here does not reach such a file.
    if (!db.Exec("CREATE TABLE IF NOT EXISTS users (uuid TEXT PRIMARY KEY NOT NULL, "
                 "device_id TEXT NOT NULL DEFAULT '', gaid TEXT NOT NULL DEFAULT '', idfa TEXT NOT NULL "
                 "DEFAULT '', "
                 "google TEXT NOT NULL DEFAULT '', icloud TEXT NOT NULL DEFAULT '', "
                 "provider1 TEXT NOT NULL DEFAULT '', provider2 TEXT NOT NULL DEFAULT '')") ||
        !db.Exec(
            "CREATE TABLE IF NOT EXISTS slots (uuid TEXT NOT NULL, slot TEXT NOT NULL, data TEXT NOT NULL, "
            "progress REAL NOT NULL, save_time TEXT NOT NULL, PRIMARY KEY (uuid, slot))")) {
        // The message is fetched before Close, while the handle still belongs to the failed
        // statement.
        error = "cannot use " + file.string() + ": " + db.ErrorMessage();
        db.Close();
        return false;
    }
    return true;
}

std::optional<UserRecord> CloudSaveStore::ReadUser(SqliteStatement& select) {
    if (!select.Step()) return std::nullopt;
    UserRecord user;
    user.Uuid = select.ColumnText(0);
    for (std::size_t i = 0; i < std::size(IdNames); ++i) {
        std::string value = select.ColumnText(static_cast<int>(i) + 1);
        // An empty column stands for an id that is not set and stays out of the map. For example
        // "google" is IdNames[3], so it is read from column 4.
        if (!value.empty()) user.Ids[IdNames[i]] = std::move(value);
    }
    return user;
}

std::optional<UserRecord> CloudSaveStore::FindUser(const std::string& uuid) {
    auto select = db.Prepare((std::string("SELECT ") + UserColumns + " FROM users WHERE uuid = ?1").c_str());
    select.Bind(1, uuid);
    return ReadUser(select);
}

std::optional<UserRecord> CloudSaveStore::FindUserById(const std::string& name, const std::string& value) {
    // The column comes from the fixed list of id names only; the value is bound.
    if (!IsIdName(name) || value.empty()) return std::nullopt;
    // A column name cannot be a bound parameter, hence the check against the list above. An empty
    // value is turned away there too, since it would match users who lack that id. When several
    // users share an id, the lowest rowid wins.
    const std::string sql =
        std::string("SELECT ") + UserColumns + " FROM users WHERE " + name + " = ?1 ORDER BY rowid LIMIT 1";
    auto select = db.Prepare(sql.c_str());
    select.Bind(1, value);
    return ReadUser(select);
}

// The whole row is replaced: an id missing from `user.Ids` is written as an empty string and so
// clears the stored one. To change one id, pass the record with its other ids filled in.
bool CloudSaveStore::PutUser(const UserRecord& user) {
    auto upsert = db.Prepare(
        "INSERT INTO users (uuid, device_id, gaid, idfa, google, icloud, provider1, provider2) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(uuid) DO UPDATE SET device_id = "
        "excluded.device_id, "
        "gaid = excluded.gaid, idfa = excluded.idfa, google = excluded.google, icloud = excluded.icloud, "
        "provider1 = excluded.provider1, provider2 = excluded.provider2");
    upsert.Bind(1, user.Uuid);
    for (std::size_t i = 0; i < std::size(IdNames); ++i) {
        const auto it = user.Ids.find(IdNames[i]);
        // Parameters count from 1 and ?1 is the uuid, so device_id (i = 0) goes to ?2 and
        // provider2 (i = 6) to ?8.
        upsert.Bind(static_cast<int>(i) + 2, it == user.Ids.end() ? std::string() : it->second);
    }
    upsert.Step();
    return upsert.Valid() && !upsert.Failed();
}

std::vector<SlotRecord> CloudSaveStore::Slots(const std::string& uuid,
                                              const std::optional<std::string>& slot) {
    auto select =
        db.Prepare(slot ? "SELECT slot, data, progress, save_time FROM slots WHERE uuid = ?1 AND slot = ?2"
                        : "SELECT slot, data, progress, save_time FROM slots WHERE uuid = ?1 ORDER BY slot");
    select.Bind(1, uuid);
    // The second parameter exists just in the statement chosen for a named slot.
    if (slot) select.Bind(2, *slot);
    std::vector<SlotRecord> slots;
    while (select.Step()) {
        slots.push_back(
            {select.ColumnText(0), select.ColumnText(1), select.ColumnDouble(2), select.ColumnText(3)});
    }
    return slots;
}

bool CloudSaveStore::PutSlot(const std::string& uuid, const SlotRecord& slot) {
    auto upsert = db.Prepare(
        "INSERT INTO slots (uuid, slot, data, progress, save_time) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(uuid, slot) DO UPDATE SET data = excluded.data, progress = excluded.progress, "
        "save_time = excluded.save_time");
    upsert.Bind(1, uuid);
    upsert.Bind(2, slot.Slot);
    // The data is bound without a copy, so `slot` must stay unchanged until Step has run; the
    // caller's reference outlives this statement.
    upsert.BindUncopied(3, slot.Data);
    upsert.Bind(4, slot.Progress);
    upsert.Bind(5, slot.SaveTime);
    upsert.Step();
    return upsert.Valid() && !upsert.Failed();
}

}  // namespace cv::cloud_service
