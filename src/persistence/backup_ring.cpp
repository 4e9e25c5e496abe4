/*
 * Stores copies of the save as rows of one table and keeps only the newest few. EnsureTable has to
 * succeed before Add, which inserts and then trims; List and Text only read, and check for the
 * table themselves. Age is judged by the row id and not by the stored time, so a changed clock
 * does not upset the order.
 */
#include "persistence/backup_ring.h"

#include "persistence/sqlite_database.h"

namespace cv::backup_ring {
namespace {

// Looks in SQLite's own schema table, so a file without backups can be read without creating
// anything in it.
bool HasTable(SqliteDatabase& db) {
    auto probe = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'backups'");
    return probe.Valid() && probe.Step();
}

}  // namespace

bool EnsureTable(SqliteDatabase& db) {
    // AUTOINCREMENT keeps ids of deleted rows from being used again, so a higher id means a later
    // backup.
    return db.Exec(
        "CREATE TABLE IF NOT EXISTS backups (id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
        "village TEXT NOT NULL, level INTEGER NOT NULL, player TEXT NOT NULL)");
}

// Gives false as soon as a step fails. If the trim fails, the new row is already in, and it is up
// to the caller's transaction to undo it.
bool Add(SqliteDatabase& db, const SaveBackup& info, const std::string& text, int capacity) {
    auto insert = db.Prepare("INSERT INTO backups (time, village, level, player) VALUES (?1, ?2, ?3, ?4)");
    if (!insert.Valid()) return false;
    insert.Bind(1, info.Time);
    insert.Bind(2, std::string_view(info.Village));
    insert.Bind(3, static_cast<std::int64_t>(info.Level));
    insert.BindUncopied(4, text);
    insert.Step();
    if (insert.Failed()) return false;
    // With a capacity of 5 and ids 1 to 5 stored, adding 6 keeps 2 to 6 and deletes 1.
    auto trim = db.Prepare("DELETE FROM backups WHERE id NOT IN (SELECT id FROM backups ORDER BY id DESC LIMIT ?1)");
    if (!trim.Valid()) return false;
    trim.Bind(1, static_cast<std::int64_t>(capacity));
    trim.Step();
    return !trim.Failed();
}

std::vector<SaveBackup> List(SqliteDatabase& db) {
    std::vector<SaveBackup> found;
    if (!db.IsOpen() || !HasTable(db)) return found;
    // Reads the length in place of the text itself; Text fetches a single copy by its id.
    auto select = db.Prepare("SELECT id, time, village, level, length(player) FROM backups ORDER BY id DESC");
    if (!select.Valid()) return found;
    while (select.Step()) {
        SaveBackup b;
        b.Id = select.ColumnInt(0);
        b.Time = select.ColumnInt(1);
        b.Village = select.ColumnText(2);
        b.Level = static_cast<int>(select.ColumnInt(3));
        b.Bytes = static_cast<std::size_t>(select.ColumnInt(4));
        found.push_back(std::move(b));
    }
    return found;
}

// Gives none for a closed database, a missing table or an unknown id, such as one trimmed since it
// was listed. A stored empty text still comes back as an empty string.
std::optional<std::string> Text(SqliteDatabase& db, std::int64_t id) {
    if (!db.IsOpen() || !HasTable(db)) return std::nullopt;
    auto select = db.Prepare("SELECT player FROM backups WHERE id = ?1");
    if (!select.Valid()) return std::nullopt;
    select.Bind(1, id);
    if (!select.Step()) return std::nullopt;
    return select.ColumnText(0);
}

}  // namespace cv::backup_ring
