/*
 * Adds up what a village's buildings make in one minute, and what the castle earns in gold per
 * day. The village sum runs on a copy of the wallet, so the location itself is passed and kept as
 * const. Unknown locations and buildings without logic add nothing.
 */
#include "income.h"

#include "economy/building_helper.h"
#include "economy/logic/building_logic.h"
#include "economy/tools.h"

namespace cv::playthrough {

ResourceList IncomePerMinute(const Balance& balance, const Location& location) {
    ResourceList total;
    const LocationInfo* info = balance.FindLocation(location.Id);
    if (!info) return total;
    ResourceList has = location.Wallet;
    for (const auto& slot : location.Slots) {
        if (!slot) continue;
        const BuildingInfo* buildingInfo = nullptr;
        for (const auto& slotInfo : info->Slots) {
            if (slotInfo.Id == slot->Id) buildingInfo = slotInfo.BuildingInfo;
        }
        if (!buildingInfo || !buildingInfo->Logic) continue;
        if (buildingInfo->Logic->GetId() == "CastleThroneLogic") continue;
        // The logic hangs on the balance's slot info, not on the slot, so it may be bound to
        // another building; its answer would then not be about this one.
        if (buildingInfo->Logic->BoundBuilding() != slot->Building.get()) continue;
        const auto delta = buildingInfo->Logic->GetResourcesDelta(&has, 60, 60);
        if (!delta) continue;
        // Later slots see what earlier ones made or used up, so a building can live on its
        // neighbour's output within the same minute.
        has.Add(*delta, "time");
        total.Add(*delta, "time");
    }
    return total;
}

float GoldPerDay(const Balance& balance, Player& player) {
    float gold = 0.0f;
    if (const Location* castle = player.GetLocation(Player::CastleId)) {
        for (const auto& slot : castle->Slots) {
            if (!slot || slot->Id != "castleThrone" || !slot->Building->Info()) continue;
            gold += BuildingHelper::GetVariableValue(*slot->Building, *slot->Building->Info(), "gold_production", 0.0f,
                                                     true);
        }
    }
    for (const auto& location : player.Locations) {
        if (!location || !location->IsCompleted) continue;
        for (const auto& info : balance.Locations) {
            if (info && info->Id == location->Id) gold += Tools::GetGoldPerDay(player, *info, true);
        }
    }
    return gold;
}

}  // namespace cv::playthrough
