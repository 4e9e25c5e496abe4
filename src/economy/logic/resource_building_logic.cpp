#include "economy/logic/resource_building_logic.h"

#include "economy/building_helper.h"
#include "economy/logic/production_cycle.h"

namespace cv {

void ResourceBuildingLogic::OnCreate() {
    if (!IsBound()) return;
    building->TimerValue = 0.0f;
    // A change of rank, workers or construction changes the cycle length at once.
    buildingChanged.Set(building->OnChange, [this](Building& changed) { UpdateDuration(changed); });
    UpdateDuration(*building);
    resourceId = BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "resource", std::nullopt)
                     .value_or(std::string());
}

void ResourceBuildingLogic::UpdateDuration(Building& changed) {
    changed.TimerTarget = ProductionCycle::Duration(*player, changed, *buildingInfo, durationMultiplier);
}

void ResourceBuildingLogic::OnUpdate25() {
    // Multipliers that change elsewhere take effect within a quarter second.
    if (IsBound()) UpdateDuration(*building);
}

void ResourceBuildingLogic::OnUpdate(float deltaTime) {
    if (!IsBound() || !ProductionCycle::Advance(*building, *buildingInfo, deltaTime)) return;

    if (const auto output = ProductionCycle::CycleOutput(*player, *building, *buildingInfo, resourceId))
        ProductionCycle::Yield(*player, resourceId, *output);
    // Time beyond the cycle's end is dropped: one frame completes at most one cycle.
    building->TimerValue = 0.0f;
}

void ResourceBuildingLogic::OnDestroy() {
    buildingChanged.Reset();
}

std::optional<ResourceList> ResourceBuildingLogic::GetResourcesDelta(const ResourceList*,
                                                                     std::int64_t earnSeconds, std::int64_t) {
    if (!IsBound()) return std::nullopt;
    // A cycle of no (or negative) length yields nothing on screen, so it yields nothing offline.
    if (building->TimerTarget <= 0.0f || !ProductionCycle::HasRequiredWorkers(*building, *buildingInfo)) {
        return std::nullopt;
    }
    ResourceList delta;
    if (const auto output = ProductionCycle::CycleOutput(*player, *building, *buildingInfo, resourceId))
        delta.Add(resourceId, static_cast<float>(earnSeconds) / building->TimerTarget * *output);
    return delta;
}

}  // namespace cv
