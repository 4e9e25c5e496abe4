#pragma once
// The read-only game data: villages, slots, buildings with their ranks and upgrades, quests,
// timers and global tuning values. Loaded once (see balance_loader.h) and never written.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/key_value_list.h"

namespace cv {

class BuildingLogic;
struct Timer;
class Player;

struct BuildingRankInfo {
    int Rank = 0;
    ResourceList Price;
    int MaxWorkers = 0;
    int LocationLevel = 0;
    std::vector<std::string> Variables;
    std::vector<float> Values;
};

struct BuildingUpgradeInfoLevel {
    int RankRequired = 0;
    ResourceList Price;
    std::vector<float> Values;

    float Value() const { return Values.empty() ? 0.0f : Values.front(); }
};

struct BuildingUpgradeInfo {
    std::string Id;
    bool IsMain = false;
    KeyValueList DependsOn;
    std::vector<std::string> Variables;
    bool AbsoluteValue = true;
    std::vector<BuildingUpgradeInfoLevel> Levels;

    std::optional<std::string> Variable() const {
        if (Variables.empty()) return std::nullopt;
        return Variables.front();
    }
};

struct BuildingInfo {
    std::string name;  // the data object's name; read through Id()
    std::string LogicId;
    int WorkerRequired = 0;
    KeyValueList Variables;
    std::vector<BuildingRankInfo> Ranks;
    std::vector<BuildingUpgradeInfo> Upgrades;
    // Not data: the behaviour made for this record on first use, kept while the game runs.
    mutable std::shared_ptr<BuildingLogic> Logic;

    const std::string& Id() const { return name; }
};

struct LocationSlotInfo {
    std::string Id;
    const cv::BuildingInfo* BuildingInfo = nullptr;
    int Rank = 0;
    KeyValueList Upgrades;
    int Workers = 0;
};

struct LocationInfo {
    std::string Id;
    ResourceList Resources;
    int GoldPerDay = 0;
    std::string NewContent;  // comma-separated icon names
    std::vector<LocationSlotInfo> Slots;

    // NewContent split at commas, each name trimmed, empty names skipped.
    std::vector<std::string> NewContentNames() const;
};

struct QuestInfo {
    std::string Id;
    std::string LocationId;
    int LocationLevel = 0;
    KeyValueList Reward;
    std::string Type;
    std::vector<std::string> Keys;
    std::vector<float> Values;

    float Value() const { return Values.empty() ? 0.0f : Values.front(); }
};

// One game-data timer. Callback holds the names of the Balance operations to run when the
// timer completes ("AddShovel", "AddPick", "ResetAdsX2").
struct TimerInfo {
    std::string Id;
    float MaxOfflineTime = 0.0f;
    bool AutoCreate = false;
    bool IsRepeating = false;
    float Duration = 0.0f;
    std::vector<std::string> Callback;
};

class Balance {
public:
    KeyValueList Globals;
    std::vector<std::unique_ptr<LocationInfo>> Locations;  // play order, castle apart
    std::unique_ptr<LocationInfo> Castle;
    std::vector<QuestInfo> Quests;
    std::vector<std::shared_ptr<const TimerInfo>> Timers;
    // Every building record by name; slots point into it.
    std::vector<std::unique_ptr<BuildingInfo>> Buildings;

    const BuildingInfo* FindBuilding(std::string_view id) const;
    const LocationInfo* FindLocation(std::string_view id) const;  // villages and the castle
    std::shared_ptr<const TimerInfo> FindTimer(std::string_view id) const;

    // Timer completion operations; each ignores the timer and does nothing without a player.
    static void AddShovel(Timer* timer);
    static void AddPick(Timer* timer);
    static void ResetAdsX2(Timer* timer);
    // Runs every operation named in info.Callback for the completed timer.
    static void RunTimerCallback(const TimerInfo& info, Timer* timer);
};

}  // namespace cv
