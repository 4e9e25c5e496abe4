/*
 * Charges the wallet for one meal each time a built house's timer reaches its target, and
 * estimates the same consumption over a span of seconds. OnCreate has to run first, since it sets
 * the timer target and the resource id that both paths read. MealAmount serves both, so live play
 * and the estimate share one formula.
 */
#include "economy/logic/house_building_logic.h"

#include "economy/rounding.h"

#include <cmath>
#include <limits>

#include "economy/building_helper.h"

namespace cv {

namespace {

// The first house of the first village eats nothing.
constexpr std::string_view freeHouseId = "house_1_1";

}  // namespace

void HouseBuildingLogic::OnCreate() {
    if (!IsBound()) return;
    building->TimerTarget = MealSeconds;
    building->TimerValue = 0.0f;
    resourceId = BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "resource", std::nullopt)
                     .value_or(std::string());
}

float HouseBuildingLogic::MealAmount() const {
    const int capacity =
        RoundHalfToEven(BuildingHelper::GetVariableValue(*building, *buildingInfo, "workers", 0.0f, true));
    // A capacity of 4 at Level 0 gives a ration of 2 and a meal of 8; at Level 2 the ration is 6
    // and the meal 24.
    const float ration =
        building->Id() == freeHouseId ? 0.0f : 2.0f * (static_cast<float>(location->Level) + 1.0f);
    if (capacity <= 0 || ration <= 0.0f) return 0.0f;
    return static_cast<float>(capacity) * ration;
}

void HouseBuildingLogic::OnUpdate(float deltaTime) {
    if (!IsBound()) return;
    // Houses need no workers of their own.
    if (building->Rank() < 1 || building->TimerTarget <= 0.0f) return;
    building->TimerValue += deltaTime;
    if (building->TimerValue < building->TimerTarget) return;
    const float meal = MealAmount();
    // Eaten whether or not the purse holds it: the stock may go below zero.
    if (!IsBlank(resourceId) && meal > 0.0f) player->Wallet.Add(resourceId, -meal);
    // Leftover time is dropped, so a long frame costs one meal at most.
    building->TimerValue = 0.0f;
}

std::optional<ResourceList> HouseBuildingLogic::GetResourcesDelta(const ResourceList*, std::int64_t,
                                                                  std::int64_t spendSeconds) {
    if (!IsBound() || building->TimerTarget <= 0.0f) return std::nullopt;
    const float meal = MealAmount();
    ResourceList delta;
    // Parts of a meal count here, unlike in OnUpdate: a meal of 8 over 90 seconds gives -12.
    delta.Add(resourceId,
              meal > 0.0f ? -meal * static_cast<float>(spendSeconds) / building->TimerTarget : 0.0f);
    return delta;
}

}  // namespace cv
