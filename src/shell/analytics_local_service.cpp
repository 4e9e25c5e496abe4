#include "shell/analytics_local_service.h"

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "persistence/data_directory.h"
#include "persistence/save_controller.h"

namespace cv {

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path file) : file(std::move(file)) {
    auto fail = [this](const std::string& why) {
        Log::Error("Analytics file " + (this->file.empty() ? std::string("(none)") : this->file.string()) +
                   ": " + why + "; analytics are not recorded in this run");
        db.Close();
    };
    std::string error;
    if (this->file.empty() ||
        (this->file.has_parent_path() && !EnsureDirectory(this->file.parent_path(), error))) {
        fail(error.empty() ? "no data folder is known" : error);
        return;
    }
    if (!db.Open(this->file, SqliteDatabase::Mode::ReadWriteCreate)) {
        fail(SqliteDatabase::Describe(db.ErrorCode()));
        return;
    }
    db.SetBusyTimeout(200);
    if (!db.Exec("PRAGMA journal_mode=WAL") || !db.Exec("PRAGMA synchronous=NORMAL") ||
        !db.Exec("CREATE TABLE IF NOT EXISTS analytics (id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER "
                 "NOT NULL, "
                 "kind TEXT NOT NULL, name TEXT NOT NULL, value, properties TEXT)")) {
        fail(SqliteDatabase::Describe(db.ErrorCode()) + " (" + db.ErrorMessage() + ")");
    }
}

void LocalAnalyticsService::GameStart() {
    Record("game_start", "", nullptr, true);
}

void LocalAnalyticsService::FeatureUnlocked(const std::string& featureType, const std::string& featureName) {
    const AnalyticsValue value = featureName;
    Record("feature_unlocked", featureType, &value, true);
}

void LocalAnalyticsService::SetGlobalProperty(const std::string& name, const AnalyticsValue& value) {
    properties[name] = value;
    Record("property", name, &value, false);
}

void LocalAnalyticsService::SetHardCurrency(int amount) {
    const AnalyticsValue value = amount;
    Record("hard_currency", "gem", &value, true);
}

std::string LocalAnalyticsService::PropertiesJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, value] : properties) {
        std::visit([&](const auto& v) { json[name] = v; }, value);
    }
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalyticsService::Record(const char* kind, const std::string& name, const AnalyticsValue* value,
                                   bool withProperties) {
    if (!db.IsOpen()) return;
    auto insert =
        db.Prepare("INSERT INTO analytics (time, kind, name, value, properties) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (insert.Valid()) {
        insert.Bind(1, static_cast<std::int64_t>(SaveController::GetTimestamp()));
        insert.Bind(2, std::string_view(kind));
        insert.Bind(3, std::string_view(name));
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
    if ((!insert.Valid() || insert.Failed()) && !reportedWriteFailure) {
        // Once per run: analytics must not flood the log.
        reportedWriteFailure = true;
        Log::Error("Analytics file " + file.string() + ": a record was not written (" + db.ErrorMessage() +
                   ")");
    }
}

}  // namespace cv
