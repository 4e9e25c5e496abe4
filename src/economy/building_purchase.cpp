// Prices and the two purchases of a building (rank and upgrade level), and free builders.
#include <algorithm>

#include "economy/building_helper.h"
#include "economy/game_context.h"

namespace cv {

namespace {

// The price entry that UpgradeRank reads as the construction time; the same key is handed to the
// wallet calls and to the price scaling.
constexpr std::string_view timeKey = "time";

// Works on a copy, so the price in the balance record stays as it was read. The multiplier is
// looked up under the building's id followed by "/price".
ResourceList ScaledPrice(const Player& player, const Building& building, const KeyValueList& source) {
    ResourceList price(source);
    price.Mult(player.Multipliers.GetMultiplierValueFor(building.Id() + "/price"), false, timeKey);
    return price;
}

// The stored level is found by id, but the level list is that of the upgrade passed in. A stored 2
// with five levels gives Levels[3]; a stored 4 gives nullptr.
const BuildingUpgradeInfoLevel* NextLevel(const Building& building, const BuildingInfo& info,
                                          const BuildingUpgradeInfo& upgrade) {
    const long long index =
        static_cast<long long>(BuildingHelper::GetUpgradeLevelIndex(building, info, upgrade.Id)) + 1;
    if (index < 0 || index >= static_cast<long long>(upgrade.Levels.size())) return nullptr;
    return &upgrade.Levels[static_cast<std::size_t>(index)];
}

}  // namespace

// No value means there is no reachable next rank, which keeps that case apart from a price with no
// entries.
std::optional<ResourceList> BuildingHelper::GetUpgradeRankPrice(Player& player, const Building& building,
                                                                const BuildingInfo& buildingInfo) {
    const BuildingRankInfo* next = GetRank(building, buildingInfo, 1);
    if (!next) return std::nullopt;
    return ScaledPrice(player, building, next->Price);
}

// Both refusals come before the wallet is touched, so a false result leaves player and building
// unchanged.
bool BuildingHelper::UpgradeRank(Player& player, Building& building, const BuildingInfo& buildingInfo) {
    const BuildingRankInfo* next = GetRank(building, buildingInfo, 1);
    if (!next) return false;
    const int nextRank = next->Rank;
    const ResourceList price = ScaledPrice(player, building, next->Price);
    if (!player.Wallet.Has(price, timeKey)) return false;
    player.Wallet.Sub(price, timeKey);
    const float buildTime = price.Get(timeKey);
    // A price with a build time only starts the timer here and leaves the rank as it is; without
    // one the new rank applies at once.
    if (buildTime > 0.0f) {
        // The elapsed time is cleared first so that OnChange handlers see a fresh construction.
        building.BuildTimerValue = 0.0f;
        building.buildTimerCarry = 0.0;
        building.SetBuildTimerTarget(buildTime);
    } else {
        building.SetRank(nextRank);
    }
    return true;
}

// Past the last level the result is an empty list, so an empty price alone does not prove that a
// next level exists.
ResourceList BuildingHelper::GetUpgradePrice(Player& player, const Building& building,
                                             const BuildingInfo& buildingInfo, const BuildingUpgradeInfo& upgradeInfo) {
    const BuildingUpgradeInfoLevel* next = NextLevel(building, buildingInfo, upgradeInfo);
    if (!next) return ResourceList();
    return ScaledPrice(player, building, next->Price);
}

bool BuildingHelper::Upgrade(Player& player, Building& building, const BuildingInfo& buildingInfo,
                             const BuildingUpgradeInfo& upgradeInfo) {
    if (!CanBeUpgraded(building, buildingInfo, upgradeInfo.Id)) return false;
    // CanBeUpgraded finds the upgrade by id, while the price comes from the object passed in. If
    // two entries share an id and differ in length, this test keeps the empty price of a missing
    // level from being taken as free.
    if (!NextLevel(building, buildingInfo, upgradeInfo)) return false;
    const ResourceList price = GetUpgradePrice(player, building, buildingInfo, upgradeInfo);
    if (!player.Wallet.Has(price, timeKey)) return false;
    player.Wallet.Sub(price, timeKey);
    GameContext::AnalyticsCounter("m_lvls_upgraded", 1);
    // Raises the stored value that GetUpgradeLevelIndex reads, so the new level counts at once,
    // with no build timer.
    building.Upgrades().Add(upgradeInfo.Id, 1.0f);
    return true;
}

// Only the player's current location is counted. The result is held at 0 when more buildings are
// busy than there are builders.
int BuildingHelper::GetFreeBuilders(Player& player) {
    int busy = 0;
    if (const Location* location = player.CurrentLocation()) {
        for (const auto& slot : location->Slots) {
            if (slot && slot->Building && slot->Building->BuildTimerValue > 0.0f) ++busy;
        }
    }
    return std::max(0, Player::MaxBuilders - busy);
}

}  // namespace cv
