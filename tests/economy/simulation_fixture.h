#pragma once
// Whole villages driven the way the game drives them: game data and a saved player per world,
// a game clock the test moves, and the away-earnings report each visit hands back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/location_controller.h"
#include "economy/player.h"
#include "economy/timer_controller.h"

namespace cv::testing {

// One saved game and its game data. Behaviours live on the data's building records and stay
// bound to one player's buildings, so two players compared side by side need a copy each.
struct World {
    Player player;
    Balance balance;  // declared last, destroyed first: its behaviours let go of the records
};

struct AwayReport {
    ResourceList Resources;
    std::int64_t Delta = 0;
    int Calls = 0;
};

class SimulationTest : public ::testing::Test {
  protected:
    std::int64_t now = 1'700'000'000;  // a plausible game clock, far from 0 (which means "never")

    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        GameContext::Reset();
        TimerController::ResetInstance();
        GameContext::SetPlayerSource([this] { return current; });
        GameContext::SetClock([this] { return now; });
    }
    void TearDown() override {
        TimerController::ResetInstance();
        GameContext::Reset();
    }

    // The save controller's player and the loaded data are this world's from now on.
    void Load(World& world) {
        current = &world.player;
        GameContext::SetBalance(&world.balance);
    }
    // No save loaded: for when the loaded world is about to go.
    void Unload() {
        current = nullptr;
        GameContext::SetBalance(nullptr);
    }

    static BuildingInfo& AddBuilding(Balance& balance, const std::string& name, const std::string& logicId,
                                     const char* variables, int workerRequired = 0, int ranks = 1) {
        auto info = std::make_unique<BuildingInfo>();
        info->name = name;
        info->LogicId = logicId;
        info->Variables = KeyValueList::Parse(variables);
        info->WorkerRequired = workerRequired;
        for (int rank = 1; rank <= ranks; ++rank) {
            BuildingRankInfo entry;
            entry.Rank = rank;
            info->Ranks.push_back(std::move(entry));
        }
        balance.Buildings.push_back(std::move(info));
        return *balance.Buildings.back();
    }

    static LocationInfo& AddVillage(Balance& balance, const std::string& id, const char* resources = "",
                                    int goldPerDay = 0) {
        auto info = std::make_unique<LocationInfo>();
        info->Id = id;
        info->Resources = ResourceList(KeyValueList::Parse(resources));
        info->GoldPerDay = goldPerDay;
        balance.Locations.push_back(std::move(info));
        return *balance.Locations.back();
    }

    static void AddSlotInfo(LocationInfo& location, const std::string& slotId, const BuildingInfo& building,
                            int rank, int workers = 0) {
        LocationSlotInfo slot;
        slot.Id = slotId;
        slot.BuildingInfo = &building;
        slot.Rank = rank;
        slot.Workers = workers;
        location.Slots.push_back(std::move(slot));
    }

    // A slot as a loaded save holds it: state only, bound to the data on the next visit.
    static Building& AddSavedSlot(Location& location, const std::string& slotId, int rank, int workers = 0) {
        auto slot = std::make_unique<LocationSlot>();
        slot->Id = slotId;
        slot->Building = std::make_unique<Building>(nullptr, rank, KeyValueList(), workers);
        location.Slots.push_back(std::move(slot));
        return *location.Slots.back()->Building;
    }

    // The village screen's start for the loaded world's player: the location becomes current and
    // its controller computes the away earnings into `report` before it returns.
    std::unique_ptr<LocationController> Enter(World& world, const std::string& id, AwayReport& report) {
        Load(world);
        world.player.CurrentLocationId = id;
        return std::make_unique<LocationController>(
            world.balance, id, [&report](const ResourceList& resources, std::int64_t delta) {
                report.Resources = resources;
                report.Delta = delta;
                ++report.Calls;
            });
    }

  private:
    Player* current = nullptr;
};

}  // namespace cv::testing
