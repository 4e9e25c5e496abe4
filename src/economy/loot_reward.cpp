/*
 * Builds a random reward from the buildings in the player's current location. GetReward matches
 * each occupied slot to its description by id and turns every building with a positive output into
 * a candidate. It then grants wood when there are no candidates, shovels on a 5 percent roll, or
 * otherwise one to three picks among the candidates, and scales the list at the end. The random
 * draws come in a fixed order, so moving one changes the reward that a given random sequence
 * produces.
 */
#include "economy/loot_reward.h"

#include <string>
#include <vector>

#include "economy/building_helper.h"

namespace cv {

namespace {

struct Candidate {
    std::string Resource;  // empty when the building names none: picking it adds nothing
    // The worth of a single undivided pick; GetReward splits it by the number of picks before
    // granting any.
    float Value = 0.0f;
};

const LocationInfo* FindVillage(const Balance& balance, const std::string& id) {
    for (const auto& location : balance.Locations) {
        if (location && location->Id == id) return location.get();
    }
    return nullptr;
}

}  // namespace

const LocationSlotInfo* LootReward::GetLocationSlotInfo(const std::string& id, const LocationInfo& location) {
    for (const LocationSlotInfo& slot : location.Slots) {
        if (slot.Id == id) return &slot;
    }
    return nullptr;
}

std::optional<ResourceList> LootReward::GetReward(Player& player, const Balance& balance, DurationRange durationRange,
                                                  RandomSource& random) {
    Location* location = player.CurrentLocation();
    if (!location) return std::nullopt;
    // Only villages: the castle makes nothing worth looting.
    const LocationInfo* village = FindVillage(balance, location->Id);
    if (!village) return std::nullopt;

    std::vector<Candidate> candidates;
    for (const auto& slot : location->Slots) {
        if (!slot || !slot->Building) continue;
        const LocationSlotInfo* slotInfo = GetLocationSlotInfo(slot->Id, *village);
        if (!slotInfo || !slotInfo->BuildingInfo) continue;
        const BuildingInfo& info = *slotInfo->BuildingInfo;
        const Building& building = *slot->Building;

        const float production = BuildingHelper::GetVariableValue(building, info, "production", 0.0f, true);
        const float duration = BuildingHelper::GetVariableValue(building, info, "duration", 0.0f, true);
        // Both must be positive: duration is a divisor below, and the negated tests also skip NaN.
        if (!(production > 0.0f) || !(duration > 0.0f)) continue;

        const float durMult = player.Multipliers.GetMultiplierValueFor(info.Id() + "/duration");
        const float prodMult = player.Multipliers.GetMultiplierValueFor(info.Id() + "/production");
        const std::optional<std::string> resource =
            BuildingHelper::GetVariableStringValue(building, info, "resource", std::nullopt);
        // With 2 required, 4 workers give a bonus of 0.1. A shortfall counts as 0 rather than a
        // penalty, so an understaffed building still competes at its plain rate.
        float workerBonus = 0.05f * static_cast<float>(building.Workers() - info.WorkerRequired);
        if (!(workerBonus > 0.0f)) workerBonus = 0.0f;

        // Drawn anew for each building, so candidates cover different time spans.
        const float t = random.Range(durationRange.x, durationRange.y);
        // With t 60, production 5, duration 10, both multipliers 1 and no bonus, v is 30 and the
        // candidate is worth 90.
        const float v = t * production * prodMult * (1.0f + workerBonus) / (duration * durMult);
        // Three times what the building makes in t seconds.
        if (v > 0.0f) candidates.push_back({resource.value_or(std::string()), 3.0f * v});
    }

    ResourceList reward;
    if (candidates.empty()) {
        reward.Add("wood", static_cast<float>(random.RangeInclusive(50, 149)));
    } else if (random.Value() < 0.05f) {
        reward.Add("shovel", static_cast<float>(random.RangeInclusive(2, 3)));
    } else {
        // Each pick takes an n-th share, so the expected reward is the same however many picks come.
        const int n = random.RangeInclusive(1, 3);
        for (Candidate& candidate : candidates) candidate.Value /= static_cast<float>(n);
        const int last = static_cast<int>(candidates.size()) - 1;
        for (int i = 0; i < n; ++i) {
            // The same candidate may come up more than once; a lone one picked three times adds up
            // to its whole value.
            const Candidate& picked = candidates[static_cast<std::size_t>(random.RangeInclusive(0, last))];
            reward.Add(picked.Resource, picked.Value);
        }
    }
    reward.Mult(player.Multipliers.GetMultiplierValueFor("looting_x"), false, "time");
    return reward;
}

}  // namespace cv
