// The value of a building's variable through its four layers: base, rank, absolute and
// relative upgrades.
#include "economy/building_helper.h"

namespace cv {

namespace {

// The upgrade's own current level (not looked up by id again: two lines may share an id).
const BuildingUpgradeInfoLevel* CurrentLevel(const Building& building, const BuildingInfo& info,
                                             const BuildingUpgradeInfo& upgrade) {
    const int index = BuildingHelper::GetUpgradeLevelIndex(building, info, upgrade.Id);
    if (index < 0 || index >= static_cast<int>(upgrade.Levels.size())) return nullptr;
    return &upgrade.Levels[static_cast<std::size_t>(index)];
}

// Applies one upgrade line: each matching position sets (or scales) the value while the
// current level has a value there; the first position without one ends the line.
void ApplyUpgrade(const Building& building, const BuildingInfo& info, const BuildingUpgradeInfo& upgrade,
                  std::string_view id, float& value, bool& found) {
    const BuildingUpgradeInfoLevel* level = nullptr;
    bool levelLooked = false;
    for (std::size_t i = 0; i < upgrade.Variables.size(); ++i) {
        if (upgrade.Variables[i] != id) continue;
        if (!levelLooked) {
            level = CurrentLevel(building, info, upgrade);
            levelLooked = true;
        }
        if (!level || level->Values.size() < i + 1) return;
        value = upgrade.AbsoluteValue ? level->Values[i] : value * level->Value();
        found = true;
    }
}

}  // namespace

float BuildingHelper::GetVariableValue(const Building& building, const BuildingInfo& buildingInfo,
                                       std::string_view id, float defaultValue, bool checkRank) {
    if (checkRank && building.Rank() < 1) return defaultValue;
    bool found = false;
    float value = 1.0f;
    if (buildingInfo.Variables.ContainsKey(id)) {
        value = buildingInfo.Variables.Get(id);
        found = true;
    }
    if (const BuildingRankInfo* rank = GetRank(building, buildingInfo, 0)) {
        for (std::size_t i = 0; i < rank->Variables.size(); ++i) {
            // A rank with fewer values than names is broken data: the name without a value is skipped.
            if (rank->Variables[i] == id && i < rank->Values.size()) {
                value = rank->Values[i];
                found = true;
            }
        }
    }
    for (const auto& upgrade : buildingInfo.Upgrades) {
        if (upgrade.AbsoluteValue) ApplyUpgrade(building, buildingInfo, upgrade, id, value, found);
    }
    for (const auto& upgrade : buildingInfo.Upgrades) {
        if (!upgrade.AbsoluteValue) ApplyUpgrade(building, buildingInfo, upgrade, id, value, found);
    }
    return found ? value : defaultValue;
}

std::optional<std::string> BuildingHelper::GetVariableStringValue(const Building&, const BuildingInfo& buildingInfo,
                                                                  std::string_view id,
                                                                  std::optional<std::string> defaultValue) {
    if (!buildingInfo.Variables.ContainsKey(id)) return defaultValue;
    return buildingInfo.Variables.GetString(id);
}

}  // namespace cv
