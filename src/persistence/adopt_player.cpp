/*
 * Finds how recent a player's data is and moves a newer copy's contents into the player object
 * already in use. The object keeps its address, and the villages and timers it owned are handed to
 * the leftovers, so pointers to them hold for as long as the caller keeps those.
 */
#include "persistence/adopt_player.h"

#include <algorithm>
#include <iterator>

namespace cv {

// Takes the largest of the player's own stamps and those of each village, skipping empty village
// entries. With a save at 100, gold collected at 120 and a village saved at 150, the result is
// 150.
std::int64_t LatestPastStamp(const Player& player) {
    // LastAdsX2TimerTarget is left out: it is the moment the boost will end.
    std::int64_t latest = std::max({player.LastSaveTimestamp, player.LastGoldCollectedTime,
                                    player.LastAdsX2TimerActivated});
    for (const auto& location : player.Locations) {
        if (!location) continue;
        latest = std::max({latest, location->LastSaveTime, location->LastGoldCollectedTime});
    }
    return latest;
}

// Works field by field, so a field added to the player has to be added here too, or the live
// object keeps its old value. Afterwards the newer copy is moved from and its contents should not
// be relied on.
void AdoptPlayer(Player& live, Player&& newer, PlayerLeftovers& leftovers) {
    live.Guid = std::move(newer.Guid);
    live.CurrentLocationId = std::move(newer.CurrentLocationId);
    // Assigning the lists keeps their subscribers (the purse display listens to the purse).
    live.Wallet.resources = std::move(newer.Wallet.resources);
    // Must run before the assignment below, which would otherwise destroy the old villages. Only
    // the owning pointers move, the records stay where they are, and appending keeps leftovers
    // from an earlier call.
    std::move(live.Locations.begin(), live.Locations.end(), std::back_inserter(leftovers.Locations));
    live.Locations = std::move(newer.Locations);
    live.Multipliers.List = std::move(newer.Multipliers.List);
    live.Quests = std::move(newer.Quests);
    // The old timers are rescued in the same way before their list is replaced.
    std::move(live.Timers.begin(), live.Timers.end(), std::back_inserter(leftovers.Timers));
    live.Timers = std::move(newer.Timers);
    live.FirstSaveTimestamp = newer.FirstSaveTimestamp;
    live.LastSaveTimestamp = newer.LastSaveTimestamp;
    live.LastAdsX2TimerTarget = newer.LastAdsX2TimerTarget;
    live.LastAdsX2TimerActivated = newer.LastAdsX2TimerActivated;
    live.LastGoldCollectedTime = newer.LastGoldCollectedTime;
    live.AdsX2GiftCollected = newer.AdsX2GiftCollected;
    live.RowInfos = std::move(newer.RowInfos);
    live.DeepAmount = newer.DeepAmount;
    live.Stats = std::move(newer.Stats);
    live.IsCastleOpened = newer.IsCastleOpened;
    live.IsMineOpened = newer.IsMineOpened;
    live.IsLootOpened = newer.IsLootOpened;
    live.AreTutorialsBypass = newer.AreTutorialsBypass;
}

}  // namespace cv
