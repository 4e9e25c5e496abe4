#pragma once
// What the upgrade window lets the player buy for one building right now, and the next step
// towards a rank or an upgrade level that is not on offer yet (the rank first needs its upgrade
// levels, an upgrade may wait for a rank or for another building).
#include <optional>
#include <string>
#include <vector>

#include "economy/game_data.h"
#include "economy/player.h"

namespace cv::playthrough {

struct Purchase {
    enum class Kind { Build, Rank, Upgrade };

    Kind Type = Kind::Build;
    LocationSlot* Slot = nullptr;
    const BuildingInfo* Info = nullptr;
    const BuildingUpgradeInfo* Upgrade = nullptr;  // for Kind::Upgrade
    ResourceList Price;                            // scaled; "time" is the construction time

    bool NeedsBuilder() const { return Type != Kind::Upgrade; }
    // "build sawmill_1", "rank farm_1 -> 3", "upgrade sawmill_1 speed -> 4".
    std::string Describe() const;
};

// A step towards a goal: the purchase to make next, or why none can be made now (waiting for a
// construction) or ever at this village level.
struct Step {
    std::optional<Purchase> Next;
    bool Waiting = false;     // a construction of the building has to finish first
    std::string Unreachable;  // set when no purchase at this village level leads there
};

// Every purchase the window offers in the current location (the builder test is the caller's).
std::vector<Purchase> OfferedPurchases(Player& player, Location& location, const LocationInfo& info);

// The offered purchases of one slot.
std::vector<Purchase> OfferedPurchases(Player& player, const LocationInfo& info, LocationSlot& slot);

// Towards the slot's building standing at `rank` (1 = built).
Step StepTowardRank(Player& player, Location& location, const LocationInfo& info, LocationSlot& slot, int rank);
// Towards `levels` bought of the upgrade `upgradeId` of the slot's building.
Step StepTowardUpgrade(Player& player, Location& location, const LocationInfo& info, LocationSlot& slot,
                       const std::string& upgradeId, int levels);

// Constructions running in the location (started ones and ones bought this frame alike).
int RunningConstructions(const Location& location);
// Builders the rules leave free, less constructions bought but not yet counted by the rule.
int FreeBuilders(Player& player, const Location& location);

// Pays and applies the purchase through the building rules; false when they refuse.
bool Buy(Player& player, const Purchase& purchase);

const LocationSlotInfo* FindSlotInfo(const LocationInfo& info, const std::string& slotId);

}  // namespace cv::playthrough
