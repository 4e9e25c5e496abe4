/*
 * Declares the state of one player as mostly public fields, together with the methods and events
 * that work on it. Player owns its Locations, a Location its Slots and a slot its Building, all
 * through unique_ptr, so raw pointers to them survive growth of the vectors but not removal.
 * Wallet and Multipliers only borrow a pointer to a village, which has to be cleared or replaced
 * through SetLocation before that village is destroyed.
 */
#pragma once
// The saved progress of one player: villages and their buildings, the purse, multipliers,
// quests, timers, the mine field, counters and unlock flags.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/event.h"
#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/mine_records.h"
#include "economy/multipliers.h"
#include "economy/timer.h"

namespace cv {

class Building {
public:
    Event<Building&> OnChange;  // after Rank, Workers or BuildTimerTarget is set through its setter

    std::string id;
    const BuildingInfo* info = nullptr;
    // Writing this field, workers or buildTimerTarget directly raises no OnChange; use the setters
    // when listeners must hear of it.
    int rank = 0;
    int workers = 0;
    KeyValueList upgrades;
    float TimerTarget = 0.0f;
    float TimerValue = 0.0f;
    float buildTimerTarget = 0.0f;  // > 0 exactly while a construction runs
    float BuildTimerValue = 0.0f;
    // At 524288 seconds neighbouring floats are 0.0625 apart, so adding a frame of 0.016 would
    // leave BuildTimerValue unchanged.
    double buildTimerCarry = 0.0;  // not saved: frame time BuildTimerValue's float could not hold yet

    Building() = default;
    // Takes the given upgrade list as it is (callers pass a copy of the data's list).
    Building(const BuildingInfo* info, int rank, KeyValueList upgrades, int workers);
    // Without a copy there is no implicit move either, so a Building stays at its address and is
    // held by pointer.
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    void Init(const BuildingInfo* info);

    const std::string& Id() const { return id; }
    const BuildingInfo* Info() const { return info; }
    int Rank() const { return rank; }
    void SetRank(int value);
    int Workers() const { return workers; }
    void SetWorkers(int value);
    KeyValueList& Upgrades() { return upgrades; }
    const KeyValueList& Upgrades() const { return upgrades; }
    float BuildTimerTarget() const { return buildTimerTarget; }
    void SetBuildTimerTarget(float value);
};

struct LocationSlot {
    std::string Id;
    // The member hides the type's name, hence cv::Building. A new slot starts with a blank
    // building of rank 0 rather than null, but the pointer can be reset, so readers still check
    // it.
    std::unique_ptr<cv::Building> Building = std::make_unique<cv::Building>();
};

class Location {
public:
    std::string Id;
    int Level = 0;
    bool IsCompleted = false;
    // A plain list, not the Wallet class below: changing it directly raises no Wallet::OnChange.
    ResourceList Wallet;
    cv::Multipliers Multipliers;
    std::vector<std::unique_ptr<LocationSlot>> Slots;
    std::int64_t LastSaveTime = 0;
    std::int64_t LastGoldCollectedTime = 0;

    LocationSlot* GetSlot(std::string_view slotId) const;  // exact id; nullptr when absent
};

class Wallet {
public:
    static constexpr std::array<std::string_view, 5> locationResources = {"wood", "stone", "plank", "wheat",
                                                                          "brick"};
    Event<const std::string&, float, float> OnChange;  // (resource as the caller spelled it, before, after)
    ResourceList resources;                            // the global purse

    static bool IsResourceLocation(std::string_view id);
    void SetLocation(Location* location) { this->location = location; }
    Location* CurrentLocation() const { return location; }

    float Get(std::string_view resource) const;
    bool Has(std::string_view resource, float value) const;
    void Add(std::string_view resource, float value);
    // Goes through Add with the sign turned, so any rule Add applies to a resource holds for both.
    void Sub(std::string_view resource, float value) { Add(resource, -value); }
    void Add(const KeyValueList& list, std::string_view exclude);
    void Sub(const KeyValueList& list, std::string_view exclude);
    bool Has(const KeyValueList& list, std::string_view exclude) const;

    float Get(ResourceId id) const { return Get(Resource::Key(id)); }
    void Add(ResourceId id, float value) { Add(Resource::Key(id), value); }

private:
    // Borrowed, not owned, and null until SetLocation is called.
    Location* location = nullptr;
};

struct Stat {
    std::string Type;
    float Count = 0.0f;
};

class Player {
public:
    struct QuestProgress {
        std::string Id;
        float Base = 0.0f;
        float Value = 0.0f;
        bool IsCompleted = false;
        bool IsCollected = false;
    };

    // The pointers lead into the player's own data and last only as long as that village or slot.
    // Upgrade is a copy, so changing it does not change the building.
    struct PathInfo {
        cv::Location* Location = nullptr;
        cv::LocationSlot* LocationSlot = nullptr;
        // The named upgrade entry, or a made-up "rank" entry holding the building's rank.
        std::optional<KeyValueItem> Upgrade;
        int Parts = 0;
    };

    // IsCastle compares with this constant while GoToLocation asks the balance's Castle, so the
    // data has to use the same id.
    static constexpr std::string_view CastleId = "castle";
    static constexpr int MaxBuilders = 5;

    Event<> OnLocationChanged;

    std::string Guid;
    std::string CurrentLocationId;
    // The wallet's village link is separate from CurrentLocationId. GoToLocation sets only the id
    // and raises OnLocationChanged, so the link follows only when SetLocation is called too.
    cv::Wallet Wallet;
    std::vector<std::unique_ptr<Location>> Locations;
    cv::Multipliers Multipliers;
    std::vector<QuestProgress> Quests;
    std::vector<std::unique_ptr<Timer>> Timers;
    std::int64_t FirstSaveTimestamp = 0;
    std::int64_t LastSaveTimestamp = 0;
    // The boost runs while LastAdsX2TimerActivated <= now < LastAdsX2TimerTarget, in seconds. Away
    // earnings treat a value below 1 in either as no boost.
    std::int64_t LastAdsX2TimerTarget = 0;
    std::int64_t LastAdsX2TimerActivated = 0;
    std::int64_t LastGoldCollectedTime = 0;
    bool AdsX2GiftCollected = false;
    std::vector<RowInfo> RowInfos;
    int DeepAmount = 6;
    // Written cv::Stat because the Stat methods hide the type's name inside this class.
    std::vector<cv::Stat> Stats;
    bool IsCastleOpened = false;
    bool IsMineOpened = false;
    bool IsLootOpened = false;
    bool AreTutorialsBypass = false;

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    Location* CurrentLocation();
    bool CurrentLocationIsCastle() const;
    bool CurrentLocationIsFirst() const;
    bool CurrentLocationIsLast() const;
    // Const, yet the village it returns can be changed, since constness does not pass through
    // unique_ptr.
    Location* GetLocation(std::string_view id) const;
    Timer* GetTimer(std::string_view id, bool create);
    void LocationLevelUp();
    void GoToLocation(std::string_view id, const Balance* balance);
    void GoToLastLocation(const Balance* balance);
    // The result points into the balance and must not outlive it.
    const LocationInfo* GetNextLocation(const Balance& balance) const;
    void GoNextLocation(const Balance& balance);
    QuestProgress* GetQuest(std::string_view id);
    // Not const, because "this" goes through CurrentLocation, which may fill in a blank
    // CurrentLocationId.
    std::optional<PathInfo> GetPathInfo(std::string_view path);
    void DowngradeRowsIndex();

    float Stat(std::string_view type, float count);
    void Stat(const KeyValueList& list, std::string_view exclude);
    void Stat(const CellInfo& cell);
    float GetStat(std::string_view type) const;
};

}  // namespace cv
