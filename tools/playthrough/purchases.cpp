/*
 * Works out what can be bought for the buildings of a village and which single purchase comes next
 * on the way to a wanted rank or upgrade level. OfferedPurchases lists what the game's windows
 * would offer now. StepTowardRank and StepTowardUpgrade instead follow the obstacles back, through
 * ranks, upgrades and requirements on other slots, until they meet something to buy, a reason to
 * wait or a reason why it cannot be done. They plan one purchase at a time, so ask again after
 * each Buy. The rules and prices come from BuildingHelper, and purchases point into the player's
 * slots and the game data, which must outlive them.
 */
#include "purchases.h"

#include <algorithm>
#include <cmath>

#include "economy/building_helper.h"

namespace cv::playthrough {

namespace {

// Limits how deep requirements may lead to further requirements; without it two upgrades that need
// each other would recurse without end.
constexpr int maxDependencyDepth = 6;

std::string Lower(std::string_view text) {
    return ToLowerInvariant(TrimView(text));
}

// Parts come back trimmed and lower-cased, and there is always at least one. A trailing slash
// yields an empty last part: "A/b/" gives "a", "b" and "".
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(
            Lower(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Only the first upgrade flagged IsMain counts as the main one. The test compares addresses, so
// upgrade must be an element of info.Upgrades; a copy would never match.
bool IsMainUpgrade(const BuildingInfo& info, const BuildingUpgradeInfo& upgrade) {
    for (const auto& candidate : info.Upgrades) {
        if (candidate.IsMain) return &candidate == &upgrade;
    }
    return false;
}

// Pointer subtraction, valid only for an element of this same info.Upgrades.
std::size_t IndexOf(const BuildingInfo& info, const BuildingUpgradeInfo& upgrade) {
    return static_cast<std::size_t>(&upgrade - info.Upgrades.data());
}

const BuildingUpgradeInfo* FindUpgrade(const BuildingInfo& info, std::string_view id) {
    for (const auto& upgrade : info.Upgrades) {
        if (upgrade.Id == id) return &upgrade;
    }
    return nullptr;
}

// Rank 0 means not built yet, so the same price lookup serves building and ranking up. When the
// helper has no price, the purchase carries an empty list.
Purchase MakeRankPurchase(Player& player, LocationSlot& slot, const BuildingInfo& info) {
    Purchase purchase;
    purchase.Type = slot.Building->Rank() == 0 ? Purchase::Kind::Build : Purchase::Kind::Rank;
    purchase.Slot = &slot;
    purchase.Info = &info;
    purchase.Price = BuildingHelper::GetUpgradeRankPrice(player, *slot.Building, info).value_or(ResourceList());
    return purchase;
}

Purchase MakeUpgradePurchase(Player& player, LocationSlot& slot, const BuildingInfo& info,
                             const BuildingUpgradeInfo& upgrade) {
    Purchase purchase;
    purchase.Type = Purchase::Kind::Upgrade;
    purchase.Slot = &slot;
    purchase.Info = &info;
    purchase.Upgrade = &upgrade;
    purchase.Price = BuildingHelper::GetUpgradePrice(player, *slot.Building, info, upgrade);
    return purchase;
}

// The window has a panel for the main upgrade and side panels for the others from the second
// position on; the build panel hides its button while the first upgrade's requirements are unmet.
bool HasPanel(const BuildingInfo& info, const BuildingUpgradeInfo& upgrade) {
    // A first upgrade that is not flagged main gets no panel, and neither does a second one
    // flagged main.
    return IsMainUpgrade(info, upgrade) || (!upgrade.IsMain && IndexOf(info, upgrade) >= 1);
}

// Only the first upgrade's requirements hold back building. The empty check must come first,
// because front() on an empty list is undefined.
bool BuildHeldByDepend(Player& player, const Building& building, const BuildingInfo& info) {
    return !info.Upgrades.empty() &&
           BuildingHelper::IsUpgradeLimitedByDepend(player, building, info, info.Upgrades.front().Id);
}

// The building record of a slot, or none with the reason in step.
const BuildingInfo* SlotBuilding(const LocationInfo& locationInfo, const LocationSlot& slot, Step& step) {
    const LocationSlotInfo* slotInfo = FindSlotInfo(locationInfo, slot.Id);
    if (!slotInfo || !slotInfo->BuildingInfo) {
        step.Unreachable = "slot " + slot.Id + " has no building in the game data";
        return nullptr;
    }
    return slotInfo->BuildingInfo;
}

// Declared ahead because ranks, upgrades and requirements call one another.
Step TowardRank(Player& player, Location& location, const LocationInfo& locationInfo, LocationSlot& slot, int rank,
                int depth);
Step TowardUpgrade(Player& player, Location& location, const LocationInfo& locationInfo, LocationSlot& slot,
                   const std::string& upgradeId, int levels, int depth);

// The first unmet requirement of an upgrade's DependsOn list, as a step.
Step TowardDependencies(Player& player, Location& location, const LocationInfo& locationInfo,
                        const BuildingUpgradeInfo& upgrade, const std::string& owner, int depth) {
    Step step;
    // The depth is tested only here, since every chain of requirements passes through this
    // function. TowardRank and TowardUpgrade raise it when they hand on to each other.
    if (depth > maxDependencyDepth) {
        step.Unreachable = "requirements of " + owner + " go round in a circle";
        return step;
    }
    for (const auto& item : upgrade.DependsOn) {
        const std::string path = std::string(TrimView(item.Type));
        const auto pathInfo = player.GetPathInfo(path);
        const auto parts = SplitPath(path);
        if (!pathInfo || !pathInfo->Location || !pathInfo->LocationSlot) {
            step.Unreachable = owner + " requires " + path + ", which names no slot the player has";
            return step;
        }
        // Compares addresses, so location must be the player's own object; a copy would make every
        // requirement look like one from another village.
        if (pathInfo->Location != &location) {
            step.Unreachable = owner + " requires " + path + " in another village";
            return step;
        }
        LocationSlot& needed = *pathInfo->LocationSlot;
        const int level = static_cast<int>(item.Value);
        // A path without a third part asks only that the building stands, at whatever rank.
        if (pathInfo->Parts == 2 || parts.size() < 3 || parts[2].empty()) {
            if (needed.Building->Rank() != 0) continue;
            return TowardRank(player, location, locationInfo, needed, 1, depth + 1);
        }
        if (parts[2] == "rank") {
            // The required value may be fractional: at rank 1 a value of 1.5 is unmet and becomes
            // a target of rank 2. The target is at least 1.
            if (needed.Building->Rank() >= item.Value) continue;
            return TowardRank(player, location, locationInfo, needed,
                              std::max(1, static_cast<int>(std::ceil(item.Value))), depth + 1);
        }
        // A missing upgrade entry counts as unmet, just like one whose value is too low.
        if (pathInfo->Upgrade && pathInfo->Upgrade->Value >= item.Value) continue;
        // The requirement reads the stored entry by its lower-cased name.
        return TowardUpgrade(player, location, locationInfo, needed, parts[2],
                             std::max(level, static_cast<int>(std::ceil(item.Value))), depth + 1);
    }
    step.Waiting = true;  // every requirement holds: nothing to do for them
    return step;
}

// Returns the step untouched when the rank is already reached. Otherwise it aims at the next rank
// only: from rank 1 toward 3 the purchase is rank 2, and the following call goes on from there.
Step TowardRank(Player& player, Location& location, const LocationInfo& locationInfo, LocationSlot& slot, int rank,
                int depth) {
    Step step;
    const BuildingInfo* slotBuilding = SlotBuilding(locationInfo, slot, step);
    if (!slotBuilding) return step;
    const BuildingInfo& info = *slotBuilding;
    Building& building = *slot.Building;
    if (building.Rank() >= rank) return step;
    // A construction is already running on this slot, so nothing can be bought toward the rank
    // until its timer is done.
    if (building.BuildTimerTarget() > 0.0f) {
        step.Waiting = true;
        return step;
    }
    // The 1 asks for the rank one above the current one.
    if (!BuildingHelper::GetRank(building, info, 1)) {
        step.Unreachable = slot.Id + " cannot reach rank " + std::to_string(rank) + " at village level " +
                           std::to_string(location.Level) + " (no rank " + std::to_string(building.Rank() + 1) +
                           " on offer)";
        return step;
    }
    if (building.Rank() == 0) {
        if (BuildHeldByDepend(player, building, info)) {
            // The depth is passed on unchanged, as this is still the same link of the chain; it
            // grows when a requirement leads to another building or upgrade.
            return TowardDependencies(player, location, locationInfo, info.Upgrades.front(), "building " + slot.Id,
                                      depth);
        }
        step.Next = MakeRankPurchase(player, slot, info);
        return step;
    }
    if (!BuildingHelper::IsAllUpgradeLimitedByRank(building, info)) {
        // The next rank is offered once the rank-limited upgrade is full for this rank.
        for (const auto& upgrade : info.Upgrades) {
            // Picks the first upgrade that a rank can limit but that still has room at this rank,
            // and asks for one more level of it. If none is found, the rank itself is proposed
            // below.
            if (BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, upgrade.Id) &&
                !BuildingHelper::IsUpgradeLimitedByRank(building, info, upgrade.Id)) {
                return TowardUpgrade(player, location, locationInfo, slot, upgrade.Id,
                                     BuildingHelper::GetUpgradeLevelIndex(building, info, upgrade.Id) + 1, depth + 1);
            }
        }
    }
    step.Next = MakeRankPurchase(player, slot, info);
    return step;
}

// Obstacles are tested in the order they must be cleared: the building has to stand, the next
// level has to exist, the rank has to allow it, and then the requirements have to hold. The first
// that fails decides the step.
Step TowardUpgrade(Player& player, Location& location, const LocationInfo& locationInfo, LocationSlot& slot,
                   const std::string& upgradeId, int levels, int depth) {
    Step step;
    const BuildingInfo* slotBuilding = SlotBuilding(locationInfo, slot, step);
    if (!slotBuilding) return step;
    const BuildingInfo& info = *slotBuilding;
    Building& building = *slot.Building;
    const BuildingUpgradeInfo* upgrade = FindUpgrade(info, upgradeId);
    if (!upgrade) {
        step.Unreachable = slot.Id + " has no upgrade " + upgradeId;
        return step;
    }
    // Already at the wanted level, so the step is returned without a purchase.
    if (BuildingHelper::GetUpgradeLevelIndex(building, info, upgradeId) >= levels) return step;
    if (!HasPanel(info, *upgrade)) {
        step.Unreachable = "the upgrade window offers no panel for " + slot.Id + " " + upgradeId;
        return step;
    }
    // Nothing can be upgraded before the building exists, so the way leads through rank 1 first.
    if (building.Rank() == 0) return TowardRank(player, location, locationInfo, slot, 1, depth + 1);
    if (!BuildingHelper::GetUpgradeLevel(building, info, upgradeId, 1)) {
        step.Unreachable = slot.Id + " " + upgradeId + " has no level " +
                           std::to_string(BuildingHelper::GetUpgradeLevelIndex(building, info, upgradeId) + 1);
        return step;
    }
    // The current rank is used up for this upgrade; one rank more is enough to move on, whatever
    // the wanted level.
    if (BuildingHelper::IsUpgradeLimitedByRank(building, info, upgradeId)) {
        return TowardRank(player, location, locationInfo, slot, building.Rank() + 1, depth + 1);
    }
    // The main upgrade is not held by its DependsOn list here, matching OfferedPurchases, so both
    // agree on what can be bought.
    if (!IsMainUpgrade(info, *upgrade) && BuildingHelper::IsUpgradeLimitedByDepend(player, building, info, upgradeId)) {
        return TowardDependencies(player, location, locationInfo, *upgrade, slot.Id + " " + upgradeId, depth);
    }
    step.Next = MakeUpgradePurchase(player, slot, info, *upgrade);
    return step;
}

}  // namespace

// Reads the building's current state, so call it before Buy: at rank 1 it says "-> 2", and once
// the rank has risen it would name the one after.
std::string Purchase::Describe() const {
    const std::string slotId = Slot ? Slot->Id : "?";
    const int rank = Slot ? Slot->Building->Rank() : 0;
    switch (Type) {
        case Kind::Build:
            return "build " + slotId;
        case Kind::Rank:
            return "rank " + slotId + " -> " + std::to_string(rank + 1);
        case Kind::Upgrade:
            break;
    }
    // Without slot, info or upgrade the level cannot be looked up and prints as 0.
    const int level =
        (Slot && Info && Upgrade) ? BuildingHelper::GetUpgradeLevelIndex(*Slot->Building, *Info, Upgrade->Id) + 1 : 0;
    return "upgrade " + slotId + " " + (Upgrade ? Upgrade->Id : "?") + " -> " + std::to_string(level);
}

const LocationSlotInfo* FindSlotInfo(const LocationInfo& info, const std::string& slotId) {
    for (const auto& slot : info.Slots) {
        if (slot.Id == slotId) return &slot;
    }
    return nullptr;
}

std::vector<Purchase> OfferedPurchases(Player& player, const LocationInfo& locationInfo, LocationSlot& slot) {
    std::vector<Purchase> offered;
    const LocationSlotInfo* slotInfo = FindSlotInfo(locationInfo, slot.Id);
    if (!slotInfo || !slotInfo->BuildingInfo) return offered;
    const BuildingInfo& info = *slotInfo->BuildingInfo;
    Building& building = *slot.Building;
    // A running construction blocks only the next rank; upgrades of a building that already stands
    // are still offered below.
    const bool constructing = building.BuildTimerTarget() > 0.0f;
    if (!constructing && BuildingHelper::GetRank(building, info, 1)) {
        if (building.Rank() == 0) {
            if (!BuildHeldByDepend(player, building, info)) offered.push_back(MakeRankPurchase(player, slot, info));
        } else if (BuildingHelper::IsAllUpgradeLimitedByRank(building, info)) {
            // A further rank is offered only once the upgrades have reached what the present rank
            // allows, the same condition TowardRank works toward.
            offered.push_back(MakeRankPurchase(player, slot, info));
        }
    }
    // An unbuilt slot can offer nothing but its construction.
    if (building.Rank() == 0) return offered;
    for (const auto& upgrade : info.Upgrades) {
        if (!HasPanel(info, upgrade)) continue;
        if (!BuildingHelper::CanBeUpgraded(building, info, upgrade.Id)) continue;
        if (!IsMainUpgrade(info, upgrade) &&
            BuildingHelper::IsUpgradeLimitedByDepend(player, building, info, upgrade.Id)) {
            continue;
        }
        offered.push_back(MakeUpgradePurchase(player, slot, info, upgrade));
    }
    return offered;
}

std::vector<Purchase> OfferedPurchases(Player& player, Location& location, const LocationInfo& info) {
    std::vector<Purchase> offered;
    // Entries without a slot are skipped; the others keep their order, each slot's rank ahead of
    // its upgrades.
    for (const auto& slot : location.Slots) {
        if (!slot) continue;
        auto own = OfferedPurchases(player, info, *slot);
        offered.insert(offered.end(), own.begin(), own.end());
    }
    return offered;
}

Step StepTowardRank(Player& player, Location& location, const LocationInfo& info, LocationSlot& slot, int rank) {
    return TowardRank(player, location, info, slot, rank, 0);
}

Step StepTowardUpgrade(Player& player, Location& location, const LocationInfo& info, LocationSlot& slot,
                       const std::string& upgradeId, int levels) {
    return TowardUpgrade(player, location, info, slot, upgradeId, levels, 0);
}

// Counts running timers, not ranks, so first builds and later ranks both count.
int RunningConstructions(const Location& location) {
    int running = 0;
    for (const auto& slot : location.Slots) {
        if (slot && slot->Building && slot->Building->BuildTimerTarget() > 0.0f) ++running;
    }
    return running;
}

int FreeBuilders(Player& player, const Location& location) {
    const int byRule = BuildingHelper::GetFreeBuilders(player);
    // Takes the stricter of the helper's count and the builders left by the timers in this
    // village. If the helper says 2 but the timers leave 1, the result is 1; a negative count
    // becomes 0.
    return std::max(0, std::min(byRule, Player::MaxBuilders - RunningConstructions(location)));
}

// Returns whether the helper carried out the purchase. The Price stored in the purchase is not
// passed on, so it serves callers for planning only. Building and ranking up both go through
// UpgradeRank.
bool Buy(Player& player, const Purchase& purchase) {
    if (!purchase.Slot || !purchase.Info) return false;
    Building& building = *purchase.Slot->Building;
    if (purchase.Type == Purchase::Kind::Upgrade) {
        return purchase.Upgrade && BuildingHelper::Upgrade(player, building, *purchase.Info, *purchase.Upgrade);
    }
    return BuildingHelper::UpgradeRank(player, building, *purchase.Info);
}

}  // namespace cv::playthrough
