/*
 * Keeps the player's mine flag in step with the excavation's rank, once on creation and then on
 * each change event until destruction.
 */
#include "economy/logic/excavation_building_logic.h"

namespace cv {

void ExcavationBuildingLogic::UnlockMine(Building& excavation) {
    if (player) player->IsMineOpened = excavation.Rank() > 0;
}

void ExcavationBuildingLogic::OnCreate() {
    if (!IsBound()) return;
    buildingChanged.Set(building->OnChange, [this](Building& changed) { UnlockMine(changed); });
    UnlockMine(*building);
}

void ExcavationBuildingLogic::OnDestroy() {
    buildingChanged.Reset();
}

}  // namespace cv
