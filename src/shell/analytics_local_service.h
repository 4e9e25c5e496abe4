#pragma once
// The analytics service of this build: nothing leaves the device. Every property, event and
// hard-currency call is appended to the table "analytics" of analytics.sqlite3 in the data
// folder, where a person can read them (sqlite3 analytics.sqlite3 'SELECT * FROM analytics').
//
// Columns: id, time (game clock), kind ("property", "game_start", "feature_unlocked",
// "hard_currency"), name, value, properties (the global properties in force, as JSON, on events).
//
// The record is bounded, and never takes the room the save needs: rows older than MaxAgeSeconds
// are dropped, the file holds at most MaxFileBytes (the oldest rows give way), and nothing is
// written while the disk has less than MinFreeBytes free.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "persistence/sqlite_database.h"
#include "shell/analytics_service.h"

namespace cv {

class LocalAnalyticsService : public AnalyticsService {
  public:
    static constexpr const char* FileName = "analytics.sqlite3";
    static constexpr std::int64_t MaxAgeSeconds = 30 * 86400;
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{4} << 20;
    static constexpr std::uintmax_t MinFreeBytes = std::uintmax_t{64} << 20;
    // Records between two looks at the disk's free space and at old rows.
    static constexpr int CheckEvery = 200;
    // What an oversized record from before the cap is cut down to.
    static constexpr int RowsKeptWhenCompacting = 10000;

    // Free bytes on the disk holding a path (tests replace it); an empty function gives back
    // the real one.
    using FreeSpaceProbe = std::function<std::uintmax_t(const std::filesystem::path&)>;
    static void SetFreeSpaceProbe(FreeSpaceProbe probe);

    // A file that cannot be used is reported once; the calls are then only kept in memory.
    explicit LocalAnalyticsService(std::filesystem::path file);

    void GameStart() override;
    void FeatureUnlocked(const std::string& featureType, const std::string& featureName) override;
    void SetGlobalProperty(const std::string& name, const AnalyticsValue& value) override;
    void SetHardCurrency(int amount) override;

    bool IsRecording() const { return db.IsOpen(); }
    const std::filesystem::path& File() const { return file; }
    const std::map<std::string, AnalyticsValue>& GlobalProperties() const { return properties; }

  private:
    void Record(const char* kind, const std::string& name, const AnalyticsValue* value, bool withProperties);
    bool Insert(const char* kind, const std::string& name, const AnalyticsValue* value, bool withProperties);
    std::string PropertiesJson() const;
    // Drops rows past their age; false when the disk is too full to record.
    bool Housekeeping();
    // Makes room under the size cap by dropping the oldest quarter of the rows.
    bool DropOldest();

    std::filesystem::path file;
    SqliteDatabase db;
    std::map<std::string, AnalyticsValue> properties;
    bool reportedWriteFailure = false;
    bool reportedLowDisk = false;
    bool diskLow = false;
    int sinceCheck = 0;
};

}  // namespace cv
