#pragma once
// The rules of one building: which rank entry applies, upgrade levels and what holds them
// back, prices, the two purchases, free builders and the value of a named variable.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "economy/game_data.h"
#include "economy/player.h"

namespace cv {

class BuildingHelper {
public:
    // The rank entry for the building's rank + offset; entries whose LocationLevel the current
    // village (of the current player) has not reached are passed over. nullptr when none.
    static const BuildingRankInfo* GetRank(const Building& building, const BuildingInfo& buildingInfo, int offset);

    // Levels bought of upgrade id: the stored number rounded to the nearest whole, halves to even.
    static int GetUpgradeLevelIndex(const Building& building, const BuildingInfo& buildingInfo, std::string_view id);
    static const BuildingUpgradeInfoLevel* GetUpgradeLevel(const Building& building, const BuildingInfo& buildingInfo,
                                                           std::string_view id, int offset);

    static bool IsUpgradeCanBeLimitedByRank(const Building& building, const BuildingInfo& buildingInfo,
                                            std::string_view id);
    static bool IsUpgradeLimitedByRank(const Building& building, const BuildingInfo& buildingInfo,
                                       std::string_view id);
    static bool IsAllUpgradeLimitedByRank(const Building& building, const BuildingInfo& buildingInfo);
    static bool CanBeUpgraded(const Building& building, const BuildingInfo& buildingInfo, std::string_view id);
    static const BuildingUpgradeInfoLevel* GetMaxUpgradeLimitedByRank(const Building& building,
                                                                      const BuildingInfo& buildingInfo,
                                                                      std::string_view id);
    // (first, last) index of the levels that require exactly the current rank; (-1, 0) when none
    // does, (0, 0) without a current rank entry or without the upgrade.
    static std::pair<int, int> GetLevelsOfCurrentRank(const Building& building, const BuildingInfo& buildingInfo,
                                                      std::string_view id);
    static bool IsUpgradeLimitedByDepend(Player& player, const Building& building, const BuildingInfo& buildingInfo,
                                         std::string_view id);

    // Base variable, then the rank entry, then absolute upgrades, then relative ones. Unscaled.
    static float GetVariableValue(const Building& building, const BuildingInfo& buildingInfo, std::string_view id,
                                  float defaultValue, bool checkRank);
    static std::optional<std::string> GetVariableStringValue(const Building& building, const BuildingInfo& buildingInfo,
                                                             std::string_view id,
                                                             std::optional<std::string> defaultValue);

    // Prices are scaled by the building id + "/price" multiplier, "time" excepted.
    static std::optional<ResourceList> GetUpgradeRankPrice(Player& player, const Building& building,
                                                           const BuildingInfo& buildingInfo);
    static bool UpgradeRank(Player& player, Building& building, const BuildingInfo& buildingInfo);
    // Empty when the upgrade has no next level.
    static ResourceList GetUpgradePrice(Player& player, const Building& building, const BuildingInfo& buildingInfo,
                                        const BuildingUpgradeInfo& upgradeInfo);
    static bool Upgrade(Player& player, Building& building, const BuildingInfo& buildingInfo,
                        const BuildingUpgradeInfo& upgradeInfo);

    // Player::MaxBuilders less the constructions of the current village whose timer has started.
    static int GetFreeBuilders(Player& player);
};

}  // namespace cv
