// Rank entries and upgrade levels of a building, and what holds an upgrade back.
#include <cmath>
#include <limits>

#include "economy/building_helper.h"
#include "economy/rounding.h"
#include "economy/game_context.h"

namespace cv {

namespace {

// The first entry with exactly this id wins. The result points into info.Upgrades, so it is valid
// only while that list is left unchanged.
const BuildingUpgradeInfo* FindUpgrade(const BuildingInfo& info, std::string_view id) {
    for (const auto& upgrade : info.Upgrades) {
        if (upgrade.Id == id) return &upgrade;
    }
    return nullptr;
}

}  // namespace

// Entries are matched by their Rank value and not by their place in the list. With a building of
// rank 2, offset 0 looks for an entry of rank 2 and offset 1 for one of rank 3; nullptr means
// there is none.
const BuildingRankInfo* BuildingHelper::GetRank(const Building& building, const BuildingInfo& buildingInfo,
                                                int offset) {
    Player* player = GameContext::CurrentPlayer();
    const Location* location = player ? player->CurrentLocation() : nullptr;
    // The sum is made in 64 bits so that a large rank plus the offset cannot overflow an int.
    const long long wanted = static_cast<long long>(building.Rank()) + offset;
    for (const auto& entry : buildingInfo.Ranks) {
        // Entries that ask for a higher level than the current player's current location has are
        // passed over, even for offset 0. Without a player or a location nothing is filtered.
        if (location && entry.LocationLevel > location->Level) continue;
        if (entry.Rank == wanted) return &entry;
    }
    return nullptr;
}

// Levels are stored as floats under the upgrade's id. An upgrade with no stored value counts as 0,
// so it stands on Levels[0].
int BuildingHelper::GetUpgradeLevelIndex(const Building& building, const BuildingInfo&, std::string_view id) {
    return RoundHalfToEven(building.Upgrades().Get(id, 0.0f));
}

// With four levels and a stored value of 3, offset 0 gives Levels[3] and offset 1 gives nullptr.
const BuildingUpgradeInfoLevel* BuildingHelper::GetUpgradeLevel(const Building& building,
                                                                 const BuildingInfo& buildingInfo,
                                                                 std::string_view id, int offset) {
    const BuildingUpgradeInfo* upgrade = FindUpgrade(buildingInfo, id);
    if (!upgrade) return nullptr;
    const long long index = static_cast<long long>(GetUpgradeLevelIndex(building, buildingInfo, id)) + offset;
    // The range is tested while the index is still signed; a negative index cast to size_t would
    // become a huge number.
    if (index < 0 || index >= static_cast<long long>(upgrade->Levels.size())) return nullptr;
    return &upgrade->Levels[static_cast<std::size_t>(index)];
}

// Only the first upgrade in the list can qualify, and its Levels[0] alone decides: a RankRequired
// of 1 there gives true, 0 gives false whatever later levels ask for.
bool BuildingHelper::IsUpgradeCanBeLimitedByRank(const Building&, const BuildingInfo& buildingInfo,
                                                 std::string_view id) {
    if (buildingInfo.Upgrades.empty()) return false;
    const BuildingUpgradeInfo& first = buildingInfo.Upgrades.front();
    return first.Id == id && !first.Levels.empty() && first.Levels.front().RankRequired > 0;
}

// A missing next level or rank entry also counts as limited, so true does not by itself mean that
// a higher rank would help.
bool BuildingHelper::IsUpgradeLimitedByRank(const Building& building, const BuildingInfo& buildingInfo,
                                            std::string_view id) {
    const BuildingUpgradeInfoLevel* next = GetUpgradeLevel(building, buildingInfo, id, 1);
    const BuildingRankInfo* rank = GetRank(building, buildingInfo, 0);
    if (!next || !rank) return true;
    return rank->Rank < next->RankRequired;
}

// Upgrades that cannot be limited by rank are skipped, so a building with no such upgrade gives
// true.
bool BuildingHelper::IsAllUpgradeLimitedByRank(const Building& building, const BuildingInfo& buildingInfo) {
    for (const auto& upgrade : buildingInfo.Upgrades) {
        if (IsUpgradeCanBeLimitedByRank(building, buildingInfo, upgrade.Id) &&
            !IsUpgradeLimitedByRank(building, buildingInfo, upgrade.Id)) {
            return false;
        }
    }
    return true;
}

// Only levels and rank are weighed here; dependencies and the price are separate questions.
bool BuildingHelper::CanBeUpgraded(const Building& building, const BuildingInfo& buildingInfo, std::string_view id) {
    return GetUpgradeLevel(building, buildingInfo, id, 1) != nullptr &&
           !IsUpgradeLimitedByRank(building, buildingInfo, id);
}

// Stops at the first level that asks for more than the current rank and returns the one before it,
// which relies on RankRequired not falling along the list. For requirements 0, 1, 2, 3 and rank 2
// it stops at k = 3 and returns Levels[2].
const BuildingUpgradeInfoLevel* BuildingHelper::GetMaxUpgradeLimitedByRank(const Building& building,
                                                                            const BuildingInfo& buildingInfo,
                                                                            std::string_view id) {
    const BuildingRankInfo* rank = GetRank(building, buildingInfo, 0);
    const BuildingUpgradeInfo* upgrade = FindUpgrade(buildingInfo, id);
    if (!rank || !upgrade) return nullptr;
    const auto& levels = upgrade->Levels;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (levels[k].RankRequired > rank->Rank) return k == 0 ? nullptr : &levels[k - 1];
    }
    return levels.empty() ? nullptr : &levels.back();
}

// Gives the first and last index whose RankRequired equals the current rank: requirements 1, 1, 2,
// 2, 2 at rank 2 give {2, 4}. With no such level the result is {-1, 0}.
std::pair<int, int> BuildingHelper::GetLevelsOfCurrentRank(const Building& building, const BuildingInfo& buildingInfo,
                                                           std::string_view id) {
    const BuildingRankInfo* rank = GetRank(building, buildingInfo, 0);
    const BuildingUpgradeInfo* upgrade = FindUpgrade(buildingInfo, id);
    if (!rank || !upgrade) return {0, 0};
    int first = -1, last = 0;
    for (std::size_t k = 0; k < upgrade->Levels.size(); ++k) {
        if (upgrade->Levels[k].RankRequired != rank->Rank) continue;
        if (first < 0) first = static_cast<int>(k);
        last = static_cast<int>(k);
    }
    return {first, last};
}

// All requirements must hold, and the first unmet one answers true. An unknown upgrade or one
// without requirements is not held back.
bool BuildingHelper::IsUpgradeLimitedByDepend(Player& player, const Building&, const BuildingInfo& buildingInfo,
                                              std::string_view id) {
    const BuildingUpgradeInfo* upgrade = FindUpgrade(buildingInfo, id);
    if (!upgrade || upgrade->DependsOn.Count() == 0) return false;
    for (const auto& requirement : upgrade->DependsOn) {
        const auto path = player.GetPathInfo(TrimView(requirement.Type));
        if (!path || !path->Location || !path->LocationSlot) return true;
        // A two-part path asks only for a building of nonzero rank on the slot; the requirement's
        // value plays no part. Longer paths compare the upgrade's value with it.
        if (path->Parts == 2) {
            const cv::Building* other = path->LocationSlot->Building.get();
            if (!other || other->Rank() == 0) return true;
        } else if (path->Parts >= 3) {
            if (!path->Upgrade || path->Upgrade->Value < requirement.Value) return true;
        }
    }
    return false;
}

}  // namespace cv
