/*
 * Stores a building's state and reports changes through OnChange, after the new value is in place,
 * so a handler reads the updated building. The setters notify even when the value is unchanged;
 * Init does not notify.
 */
#include "economy/player.h"

namespace cv {

Building::Building(const BuildingInfo* info, int rank, KeyValueList upgrades, int workers)
    : id(info ? info->Id() : std::string()), info(info), rank(rank), workers(workers), upgrades(std::move(upgrades)) {}

void Building::Init(const BuildingInfo* buildingInfo) {
    info = buildingInfo;
    id = buildingInfo ? buildingInfo->Id() : std::string();
}

void Building::SetRank(int value) {
    rank = value;
    OnChange(*this);
}

void Building::SetWorkers(int value) {
    workers = value;
    OnChange(*this);
}

void Building::SetBuildTimerTarget(float value) {
    buildTimerTarget = value;
    OnChange(*this);
}

// Empty slot entries are skipped; the location keeps ownership.
LocationSlot* Location::GetSlot(std::string_view slotId) const {
    for (const auto& slot : Slots) {
        if (slot && slot->Id == slotId) return slot.get();
    }
    return nullptr;
}

}  // namespace cv
