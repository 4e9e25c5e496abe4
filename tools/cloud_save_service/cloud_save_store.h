#pragma once
// The service's SQLite file: users (a uuid and the ids of their devices and accounts) and their
// save slots. Every value is bound, never pasted into SQL.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/sqlite_database.h"

namespace cv::cloud_service {

// The ids a user has besides the uuid, in the order they are answered.
inline constexpr const char* IdNames[] = {"device_id", "gaid",      "idfa",     "google",
                                          "icloud",    "provider1", "provider2"};

struct UserRecord {
    std::string Uuid;
    std::map<std::string, std::string> Ids;  // by name from IdNames; absent ones are not set
};

struct SlotRecord {
    std::string Slot;
    std::string Data;
    double Progress = 0.0;
    std::string SaveTime;  // ISO 8601, UTC
};

class CloudSaveStore {
  public:
    // Opens (or creates) the file and its tables; false with `error` set when it cannot.
    bool Open(const std::filesystem::path& file, std::string& error);

    std::optional<UserRecord> FindUser(const std::string& uuid);
    // The first user whose id `name` (one of IdNames) is `value`.
    std::optional<UserRecord> FindUserById(const std::string& name, const std::string& value);
    // Inserts the user or replaces the stored one with the same uuid.
    bool PutUser(const UserRecord& user);

    // The user's slots ordered by name; only the one named when `slot` is given.
    std::vector<SlotRecord> Slots(const std::string& uuid, const std::optional<std::string>& slot);
    bool PutSlot(const std::string& uuid, const SlotRecord& slot);

    std::string LastError() const { return db.ErrorMessage(); }

  private:
    std::optional<UserRecord> ReadUser(SqliteStatement& select);

    SqliteDatabase db;
};

}  // namespace cv::cloud_service
