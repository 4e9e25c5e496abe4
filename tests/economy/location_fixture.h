#pragma once
// Game data for one or two villages built in the test, a clock the test sets, and a behaviour
// that records what the simulation asks of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "building_fixture.h"
#include "economy/game_data.h"
#include "economy/logic/building_logic.h"

namespace cv::testing {

// Placed straight on a building record's Logic, so the simulation only starts it again
// (OnCreate) and never makes or binds one itself.
class RecordingLogic : public BuildingLogic {
public:
    struct DeltaCall {
        std::int64_t EarnSeconds = 0;
        std::int64_t SpendSeconds = 0;
        std::optional<ResourceList> Has;  // what the location held when asked
    };

    std::string Name;
    std::vector<std::string>* Journal = nullptr;  // shared by several behaviours to see their order
    const Building* Watched = nullptr;            // its build timer is noted at every OnUpdate
    std::optional<ResourceList> Delta;            // the answer to GetResourcesDelta

    int Creates = 0;
    int Updates25 = 0;
    int Destroys = 0;
    std::vector<float> UpdateTimes;
    std::vector<float> WatchedTimerAtUpdate;
    std::vector<DeltaCall> DeltaCalls;

    void OnCreate() override {
        ++Creates;
        Note("OnCreate");
    }
    void OnUpdate(float deltaTime) override {
        UpdateTimes.push_back(deltaTime);
        if (Watched) WatchedTimerAtUpdate.push_back(Watched->BuildTimerValue);
        Note("OnUpdate");
    }
    void OnUpdate25() override {
        ++Updates25;
        Note("OnUpdate25");
    }
    void OnDestroy() override {
        ++Destroys;
        Note("OnDestroy");
    }
    std::string GetId() const override { return "RecordingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList* has, std::int64_t earnSeconds,
                                                  std::int64_t spendSeconds) override {
        DeltaCalls.push_back({earnSeconds, spendSeconds, has ? std::optional<ResourceList>(*has) : std::nullopt});
        Note("GetResourcesDelta");
        return Delta;
    }

private:
    void Note(const char* what) {
        if (Journal) Journal->push_back(Name + "." + what);
    }
};

inline ResourceList Resources(const char* text) { return ResourceList(KeyValueList::Parse(text)); }

class LocationTest : public PlayerTest {
protected:
    Balance balance;
    std::int64_t now = 0;

    void SetUp() override {
        PlayerTest::SetUp();
        GameContext::SetClock([this] { return now; });
    }

    BuildingInfo& AddBuilding(const std::string& name, const std::string& logicId = "",
                              std::vector<BuildingRankInfo> ranks = {},
                              std::vector<BuildingUpgradeInfo> upgrades = {}) {
        auto info = std::make_unique<BuildingInfo>();
        info->name = name;
        info->LogicId = logicId;
        info->Ranks = std::move(ranks);
        info->Upgrades = std::move(upgrades);
        balance.Buildings.push_back(std::move(info));
        return *balance.Buildings.back();
    }

    LocationInfo& AddVillageInfo(const std::string& id, const char* resources = "") {
        balance.Locations.push_back(MakeLocationInfo(id, resources));
        return *balance.Locations.back();
    }

    LocationInfo& SetCastleInfo(const char* resources = "") {
        balance.Castle = MakeLocationInfo(std::string(Player::CastleId), resources);
        return *balance.Castle;
    }

    static void AddSlotInfo(LocationInfo& location, const std::string& slotId, const BuildingInfo* building,
                            int rank = 0, const char* upgrades = "", int workers = 0) {
        LocationSlotInfo slot;
        slot.Id = slotId;
        slot.BuildingInfo = building;
        slot.Rank = rank;
        slot.Upgrades = KeyValueList::Parse(upgrades);
        slot.Workers = workers;
        location.Slots.push_back(std::move(slot));
    }

    // A recording behaviour on the building record, as if an earlier visit had made it.
    std::shared_ptr<RecordingLogic> Attach(const BuildingInfo& info, const std::string& name = "") {
        auto logic = std::make_shared<RecordingLogic>();
        logic->Name = name.empty() ? info.Id() : name;
        info.Logic = logic;
        return logic;
    }

private:
    static std::unique_ptr<LocationInfo> MakeLocationInfo(const std::string& id, const char* resources) {
        auto info = std::make_unique<LocationInfo>();
        info->Id = id;
        info->Resources = Resources(resources);
        return info;
    }
};

}  // namespace cv::testing
