#pragma once
// The analytics service of this build: nothing leaves the device. Every property, event and
// hard-currency call is appended to the table "analytics" of analytics.sqlite3 in the data
// folder, where a person can read them (sqlite3 analytics.sqlite3 'SELECT * FROM analytics').
//
// Columns: id, time (game clock), kind ("property", "game_start", "feature_unlocked",
// "hard_currency"), name, value, properties (the global properties in force, as JSON, on events).
#include <filesystem>
#include <map>
#include <string>

#include "persistence/sqlite_database.h"
#include "shell/analytics_service.h"

namespace cv {

class LocalAnalyticsService : public AnalyticsService {
  public:
    static constexpr const char* FileName = "analytics.sqlite3";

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
    std::string PropertiesJson() const;

    std::filesystem::path file;
    SqliteDatabase db;
    std::map<std::string, AnalyticsValue> properties;
    bool reportedWriteFailure = false;
};

}  // namespace cv
