/*
 * Turns a building's per-cycle amounts into per-minute texts and keeps the matching resources
 * registered with VisibleResourceHelper while the panel is enabled. Show rebuilds resourceList
 * from the building's variables, while registered holds the copy last handed to the helper.
 * Keeping the two apart lets Show change the list and still withdraw exactly what was added
 * before. OnEnable and OnDisable open and close the registration, and isRegistered keeps the adds
 * and removes in pairs.
 */
#include "village/windows/upgrade_window_production_panel.h"

#include <optional>
#include <string>

#include "economy/building_helper.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv {

bool UpgradeWindowProductionPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    return building->Rank() > 0 && buildingInfo->Variables.ContainsKey("production");
}

float UpgradeWindowProductionPanel::CycleSeconds() const {
    // A running timer's target is returned as it is; the "/duration" multiplier is applied only to
    // the fallback below.
    if (building->TimerTarget > 0.0f) return building->TimerTarget;
    const float duration = BuildingHelper::GetVariableValue(*building, *buildingInfo, "duration", 0.0f, true);
    return player->Multipliers.GetMultiplierValueFor(buildingInfo->Id() + "/duration") * duration;
}

void UpgradeWindowProductionPanel::Show() {
    // Starts empty, so a building short of workers ends up with no resources to register.
    resourceList = ResourceList();
    const bool shortOfWorkers = building->Workers() < buildingInfo->WorkerRequired;
    if (parts.spendBlock != nullptr) parts.spendBlock->SetActive(!shortOfWorkers);
    if (parts.arrowBlock != nullptr) parts.arrowBlock->SetActive(!shortOfWorkers);
    if (parts.outcomeBlock != nullptr) parts.outcomeBlock->SetActive(!shortOfWorkers);
    if (parts.notEnoughBlock != nullptr) parts.notEnoughBlock->SetActive(shortOfWorkers);
    if (!shortOfWorkers) {
        // Amounts are stored per cycle, so they are scaled by cycles per minute: a 20-second cycle
        // gives 60 / 20 = 3.
        const float cycle = CycleSeconds();
        // A cycle of no length yields nothing to read; show 0 rather than an endless rate.
        const float perMinute = cycle > 0.0f ? 60.0f / cycle : 0.0f;
        const std::string& id = buildingInfo->Id();

        const std::optional<std::string> material =
            BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "material", std::nullopt);
        const bool spends = material.has_value() && !material->empty();
        // Narrows the visibility set above: a building with no material, or an empty one, shows
        // its outcome without the spend block and arrow.
        if (parts.spendBlock != nullptr) parts.spendBlock->SetActive(spends);
        if (parts.arrowBlock != nullptr) parts.arrowBlock->SetActive(spends);
        if (spends) {
            const float m = player->Multipliers.GetMultiplierValueFor(id + "/spend");
            const float spend = BuildingHelper::GetVariableValue(*building, *buildingInfo, "spend", 0.0f, true);
            if (parts.spendIcon != nullptr) parts.spendIcon->SetIcon(*material);
            if (parts.spendValue != nullptr) {
                parts.spendValue->SetText("-" + NumberFormatter::ToValue(m * spend * perMinute) + "/min");
            }
            resourceList.Add(*material, 0.0f);
        }

        const std::optional<std::string> product =
            BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "resource", std::nullopt);
        const bool yields = product.has_value() && !product->empty();
        if (parts.outcomeBlock != nullptr) parts.outcomeBlock->SetActive(yields);
        if (yields) {
            // With multiplier 2, production 10, two workers beyond the required number and a
            // 20-second cycle, the text is built from 2 * 10 * 1.1 * 3 = 66. The extra factor
            // can't fall below 1, because this branch runs only when enough workers are present.
            const float p = player->Multipliers.GetMultiplierValueFor(id + "/production");
            const float production =
                BuildingHelper::GetVariableValue(*building, *buildingInfo, "production", 0.0f, true);
            // Every worker beyond the required number adds 5 %.
            const float extra = 1.0f + 0.05f * static_cast<float>(building->Workers() - buildingInfo->WorkerRequired);
            if (parts.outcomeIcon != nullptr) parts.outcomeIcon->SetIcon(*product);
            if (parts.outcomeValue != nullptr) {
                parts.outcomeValue->SetText("+" + NumberFormatter::ToValue(p * production * extra * perMinute) +
                                            "/min");
            }
            resourceList.Add(*product, 0.0f);
        }
    }
    // The resources may have changed while the panel is open, so the old list is withdrawn before
    // the new one is added. A panel not yet enabled skips this and registers in OnEnable.
    if (isRegistered) {
        Unregister();
        Register();
    }
}

void UpgradeWindowProductionPanel::Register() {
    // Must be copied before adding: Unregister removes this copy, and by then resourceList may
    // already hold something else.
    registered = resourceList;
    VisibleResourceHelper::AddResource(registered);
    isRegistered = true;
}

void UpgradeWindowProductionPanel::Unregister() {
    if (!isRegistered) return;
    VisibleResourceHelper::RemoveResource(registered);
    isRegistered = false;
}

void UpgradeWindowProductionPanel::OnEnable() {
    if (!isRegistered) Register();
}

void UpgradeWindowProductionPanel::OnDisable() {
    Unregister();
}

}  // namespace cv
