#pragma once
// What the offered quests ask of the bot: for each one the next purchase towards it, or the
// activity that raises its counter (producing a resource, digging, looting, collecting castle
// gold), or why nothing at this village level can ever complete it.
#include <optional>
#include <string>
#include <vector>

#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/quests_controller.h"
#include "purchases.h"

namespace cv::playthrough {

struct Goal {
    std::string QuestId;
    std::string What;  // "rank farm_1 to 2", "collect wheat 40/100"
    std::optional<Purchase> Next;
    LocationSlot* Constructing = nullptr;  // a running construction the quest waits for
    std::string Unreachable;               // no purchase at this level leads there
    std::string Note;                      // what it waits for when nothing can be bought
    std::vector<std::string> Resources;    // resources whose production moves it on
    bool NeedsMine = false;
    bool NeedsLoot = false;
    bool NeedsCastleGold = false;
    bool FillWorkers = false;  // counts assigned workers: every free worker should be placed
};

// Seconds until the wallet holds the price at the given income per minute (0 when it does,
// infinity when a missing resource has no income).
double SecondsToAfford(const Player& player, const ResourceList& price, const ResourceList& incomePerMinute);

// The producing slots (resource and converter buildings) of the location whose product is `resource`.
std::vector<LocationSlot*> ProducersOf(Location& location, const LocationInfo& info, const std::string& resource);

std::vector<Goal> PlanQuests(const Balance& balance, Player& player, Location& location, const LocationInfo& info,
                             const std::vector<QuestsController::Entry>& quests, const ResourceList& incomePerMinute);

}  // namespace cv::playthrough
