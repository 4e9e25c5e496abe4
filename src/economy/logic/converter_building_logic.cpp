#include "economy/logic/converter_building_logic.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "common/log.h"
#include "economy/building_helper.h"
#include "economy/logic/production_cycle.h"

namespace cv {

void ConverterBuildingLogic::OnCreate() {
    if (!IsBound()) return;
    building->TimerValue = 0.0f;
    buildingChanged.Set(building->OnChange, [this](Building& changed) { UpdateConverterDuration(changed); });
    UpdateConverterDuration(*building);
    resourceId = BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "resource", std::nullopt)
                     .value_or(std::string());
    materialId = BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "material", std::nullopt)
                     .value_or(std::string());
    Log::Info(Format("Init {0} with resource {1} => {2} and {3} duration", building->Id(), materialId,
                     resourceId, building->TimerTarget));
}

void ConverterBuildingLogic::UpdateConverterDuration(Building& changed) {
    changed.TimerTarget = ProductionCycle::Duration(*player, changed, *buildingInfo, durationMultiplier);
}

void ConverterBuildingLogic::OnUpdate25() {
    if (IsBound()) UpdateConverterDuration(*building);
}

void ConverterBuildingLogic::OnUpdate(float deltaTime) {
    if (!IsBound() || !ProductionCycle::Advance(*building, *buildingInfo, deltaTime)) return;

    const float spend = BuildingHelper::GetVariableValue(*building, *buildingInfo, "spend", 1.0f, true);
    if (spend > 0.0f && !IsBlank(materialId)) {
        const float need = spend * ProductionCycle::Multiplier(*player, *building, "/spend");
        if (!player->Wallet.Has(materialId, need)) {
            // The cycle stays complete and is tried again next frame, until the material is there.
            Log::Info(Format("Not enough {0}, required {1}", materialId, need));
            return;
        }
        player->Wallet.Add(materialId, -need);
    }

    if (const auto output = ProductionCycle::CycleOutput(*player, *building, *buildingInfo, resourceId))
        ProductionCycle::Yield(*player, resourceId, *output);
    building->TimerValue = 0.0f;
}

void ConverterBuildingLogic::OnDestroy() {
    buildingChanged.Reset();
}

std::int64_t ConverterBuildingLogic::MaterialSeconds(const ResourceList& has, std::int64_t spendSeconds,
                                                     float& spendPerSecond) const {
    spendPerSecond = 0.0f;
    // Without a material nothing is known to feed the converter, so offline it does not run.
    if (IsBlank(materialId)) return 0;
    const float spend = BuildingHelper::GetVariableValue(*building, *buildingInfo, "spend", 1.0f, true);
    // A converter that uses nothing up runs for the whole absence.
    if (spend <= 0.0f) return spendSeconds;
    spendPerSecond =
        spend * ProductionCycle::Multiplier(*player, *building, "/spend") / building->TimerTarget;
    if (!(spendPerSecond > 0.0f)) {
        spendPerSecond = 0.0f;
        return spendSeconds;
    }
    // Compared before the conversion: a large stock must not overflow the count of seconds, and
    // a stock below zero lasts no time rather than a negative one.
    // The quotient in float, as every amount is: in double a rate like 0.1 (just above a tenth
    // as a float) would make 30 of stock last 299 seconds instead of 300.
    const float quotient = has.Get(materialId) / spendPerSecond;
    const double lasts = std::floor(static_cast<double>(quotient));
    if (!(lasts > 0.0)) return 0;
    if (lasts >= static_cast<double>(spendSeconds)) return spendSeconds;
    return static_cast<std::int64_t>(lasts);
}

std::optional<ResourceList> ConverterBuildingLogic::GetResourcesDelta(const ResourceList* has,
                                                                      std::int64_t earnSeconds,
                                                                      std::int64_t spendSeconds) {
    if (!IsBound()) return std::nullopt;
    if (spendSeconds == 0 || building->TimerTarget <= 0.0f ||
        !ProductionCycle::HasRequiredWorkers(*building, *buildingInfo)) {
        return std::nullopt;
    }
    ResourceList delta;
    std::int64_t realSpendSeconds = spendSeconds;
    if (has != nullptr) {
        float spendPerSecond = 0.0f;
        realSpendSeconds = std::min(MaterialSeconds(*has, spendSeconds, spendPerSecond), spendSeconds);
        if (spendPerSecond > 0.0f)
            delta.Add(materialId, 0.0f - spendPerSecond * static_cast<float>(realSpendSeconds));
    }
    // The output shrinks in the same proportion as the material fell short.
    const auto produceSeconds = static_cast<std::int64_t>(
        std::trunc(static_cast<double>(earnSeconds) * static_cast<double>(realSpendSeconds) /
                   static_cast<double>(spendSeconds)));
    Log::Info(Format("{0}: realSpendSeconds={1} / spendSeconds={2} / earnSeconds={3}", building->Id(),
                     realSpendSeconds, spendSeconds, produceSeconds));

    if (const auto output = ProductionCycle::CycleOutput(*player, *building, *buildingInfo, resourceId))
        delta.Add(resourceId, static_cast<float>(produceSeconds) / building->TimerTarget * *output);
    return delta;
}

}  // namespace cv
