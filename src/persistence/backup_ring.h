#pragma once
// The ring of save backups kept next to the preferences in the same file (table backups): the
// last few good saves, each with its time, village and level, newest first. A damaged "player"
// entry leaves them readable, so the start-up can offer the latest one instead of a new game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cv {

class SqliteDatabase;

struct SaveBackup {
    std::int64_t Id = 0;    // grows with every backup: the newest has the highest
    std::int64_t Time = 0;  // game clock of the save it copies
    std::string Village;    // the player's current location then
    int Level = 0;          // that location's level
    std::size_t Bytes = 0;  // length of the copied text
};

namespace backup_ring {

inline constexpr int Capacity = 5;

// Creates the table when missing (needs a writable database).
bool EnsureTable(SqliteDatabase& db);
// Adds a backup and drops all but the newest `capacity`. Runs inside the caller's transaction.
bool Add(SqliteDatabase& db, const SaveBackup& info, const std::string& text, int capacity = Capacity);
// Newest first; empty when there is no table (a file from before backups).
std::vector<SaveBackup> List(SqliteDatabase& db);
// The copied text of one backup, or none.
std::optional<std::string> Text(SqliteDatabase& db, std::int64_t id);

}  // namespace backup_ring
}  // namespace cv
