/*
 * Works out how long a production cycle lasts, when it is complete and what it yields, from the
 * building's variables, its workers and the player's multipliers. The functions keep no state of
 * their own: progress lives in the building's TimerValue and TimerTarget. A caller stores the
 * result of Duration in TimerTarget, calls Advance each frame and, when that returns true, hands
 * the result of CycleOutput to Yield and resets TimerValue itself.
 */
#include "economy/logic/production_cycle.h"

#include <cstring>
#include <string>

#include "economy/building_helper.h"

namespace cv {

float ProductionCycle::Multiplier(const Player& player, const Building& building, std::string_view suffix) {
    // Asked for every building four times a second and at every cycle's end: the path is put
    // together on the stack rather than in a new string each time.
    const std::string& id = building.Id();
    char buffer[128];
    // An id of 120 characters with "/production" needs 131 bytes and takes the string path below.
    // No terminator is written, because the view carries its length.
    if (id.size() + suffix.size() <= sizeof buffer) {
        std::memcpy(buffer, id.data(), id.size());
        std::memcpy(buffer + id.size(), suffix.data(), suffix.size());
        return player.Multipliers.GetMultiplierValueFor(std::string_view(buffer, id.size() + suffix.size()));
    }
    std::string path = id;
    path += suffix;
    return player.Multipliers.GetMultiplierValueFor(path);
}

bool ProductionCycle::HasRequiredWorkers(const Building& building, const BuildingInfo& buildingInfo) {
    return building.Workers() >= buildingInfo.WorkerRequired;
}

float ProductionCycle::WorkerFactor(const Building& building, const BuildingInfo& buildingInfo) {
    // The cast comes first so that the subtraction runs in the wider type. With 3 required, 5
    // workers give a factor of 1.1 and 1 worker gives 0.9.
    const long long extra = static_cast<long long>(building.Workers()) - buildingInfo.WorkerRequired;
    return 1.0f + 0.05f * static_cast<float>(extra);
}

float ProductionCycle::Duration(const Player& player, const Building& building,
                                const BuildingInfo& buildingInfo, float& durationMultiplier) {
    durationMultiplier = Multiplier(player, building, "/duration");
    return BuildingHelper::GetVariableValue(building, buildingInfo, "duration", 0.0f, true) *
           durationMultiplier;
}

bool ProductionCycle::Advance(Building& building, const BuildingInfo& buildingInfo, float deltaTime) {
    if (building.Rank() <= 0 || !HasRequiredWorkers(building, buildingInfo) || building.TimerTarget <= 0.0f) {
        return false;
    }
    building.TimerValue += deltaTime;
    // The timer is not reset here, so completion is reported again on the next frame unless the
    // caller clears it.
    return building.TimerValue >= building.TimerTarget;
}

std::optional<float> ProductionCycle::CycleOutput(const Player& player, const Building& building,
                                                  const BuildingInfo& buildingInfo, const std::string& resourceId) {
    const float production = BuildingHelper::GetVariableValue(building, buildingInfo, "production", 1.0f, true);
    // Written as a negation so that a NaN production is turned away too.
    if (!(production > 0.0f) || IsBlank(resourceId)) return std::nullopt;
    return Output(player, building, buildingInfo, production);
}

void ProductionCycle::Yield(Player& player, const std::string& resourceId, float output) {
    player.Wallet.Add(resourceId, output);
    player.Stat(resourceId, output);
}

float ProductionCycle::Output(const Player& player, const Building& building,
                              const BuildingInfo& buildingInfo, float production) {
    return production * Multiplier(player, building, "/production") * WorkerFactor(building, buildingInfo);
}

}  // namespace cv
