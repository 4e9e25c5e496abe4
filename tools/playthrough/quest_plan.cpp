/*
 * Turns each unfinished quest into one goal, holding a purchase to make next, an activity that
 * raises its counter, or a reason why neither helps. Build, rank and upgrade quests go straight to
 * the step functions for the slot they name, worker quests compare capacity and work places with
 * the target, and counter quests are sorted into mine, loot, castle gold or a producing building.
 * Where several purchases could help, their steps are gathered and the one that wallet and income
 * reach soonest wins. Goals keep pointers into the location's slots, so they must not outlive it.
 */
#include "quest_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "economy/building_helper.h"
#include "workers.h"

namespace cv::playthrough {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// One decimal at most: "12", "12.5".
std::string Number(float value) {
    char text[32];
    // Rounding happens here, so a progress of 99.96 against a target of 100 reads "100/100"
    // although the quest is still open.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    std::string result = text;
    // The size test keeps the start position passed to compare from wrapping below zero on a very
    // short string.
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0) result.resize(result.size() - 2);
    return result;
}

// Counters the mine raises: cells, their materials and their bonuses.
bool IsMineCounter(const std::string& key) {
    // The keys are lower case and the lookup is exact, so callers have to lower the key first, as
    // PlanQuests does.
    static const std::set<std::string> counters = {"cell",     "ground",     "stone",       "unbreakablestone",
                                                   "gemgreen", "gem",        "gemred",      "drill",
                                                   "pick",     "explosives", "resourcesbox"};
    return counters.count(key) > 0;
}

bool IsProducer(const BuildingInfo& info) {
    return info.LogicId == "ResourceBuildingLogic" || info.LogicId == "ConverterBuildingLogic";
}

// Picks the cheapest of several steps that have a purchase, else the first that waits.
void TakeCheapest(Goal& goal, std::vector<Step> steps, const Player& player, const ResourceList& income) {
    double best = infinity;
    bool anyWaiting = false;
    std::string unreachable;
    for (auto& step : steps) {
        if (step.Next) {
            const double eta = SecondsToAfford(player, step.Next->Price, income);
            // The first purchase is taken even at an infinite wait; comparing the times alone
            // would drop every candidate when none has income. On a tie the earlier step stays.
            if (!goal.Next || eta < best) {
                best = eta;
                goal.Next = step.Next;
            }
        } else if (step.Waiting) {
            anyWaiting = true;
        } else if (!step.Unreachable.empty() && unreachable.empty()) {
            unreachable = step.Unreachable;
        }
    }
    // A waiting step leaves both the purchase and the reason empty, which tells the caller to be
    // patient rather than give up. An empty list of steps ends with the general reason.
    if (!goal.Next && !anyWaiting)
        goal.Unreachable = unreachable.empty() ? "nothing on offer leads there" : unreachable;
}

void ApplyStep(Goal& goal, const Step& step, LocationSlot& slot) {
    goal.Next = step.Next;
    goal.Unreachable = step.Unreachable;
    if (step.Waiting) goal.Constructing = &slot;
}

// Two limits can hold the count down: room for workers to live and, for assigned workers, places
// to work. With a target of 12, a capacity of 10 and 15 places, only room is short, so only
// buildings with the "workers" variable are considered. When both are short, both sorts compete on
// waiting time.
void PlanWorkers(Goal& goal, const Balance& balance, Player& player, Location& location, const LocationInfo& info,
                 const ResourceList& income, float target, bool assigned) {
    int places = 0;
    for (const auto& place : WorkerPlaces(location)) places += place.MaxWorkers;
    const bool needRoom = static_cast<float>(WorkersCapacity(balance, location)) < target;
    const bool needPlaces = assigned && static_cast<float>(places) < target;
    if (!needRoom && !needPlaces) return;  // assigning the free workers is enough
    std::vector<Step> steps;
    for (auto& slot : location.Slots) {
        const BuildingInfo* buildingInfo = slot->Building->Info();
        if (!buildingInfo) continue;
        if (buildingInfo->Variables.ContainsKey("workers")) {
            if (!needRoom) continue;
            steps.push_back(StepTowardRank(player, location, info, *slot, slot->Building->Rank() + 1));
            for (const auto& upgrade : buildingInfo->Upgrades) {
                // Only upgrades that list "workers" among their variables can raise the capacity;
                // others would cost resources without moving the quest.
                if (std::find(upgrade.Variables.begin(), upgrade.Variables.end(), "workers") ==
                    upgrade.Variables.end()) {
                    continue;
                }
                const int level = BuildingHelper::GetUpgradeLevelIndex(*slot->Building, *buildingInfo, upgrade.Id);
                steps.push_back(StepTowardUpgrade(player, location, info, *slot, upgrade.Id, level + 1));
            }
        } else if (needPlaces) {
            bool takesWorkers = false;
            // All ranks are looked at, not just the current one, so an unbuilt building or one
            // whose places come at a later rank is still a candidate.
            for (const auto& rank : buildingInfo->Ranks) takesWorkers = takesWorkers || rank.MaxWorkers > 0;
            if (takesWorkers)
                steps.push_back(StepTowardRank(player, location, info, *slot, slot->Building->Rank() + 1));
        }
    }
    TakeCheapest(goal, std::move(steps), player, income);
    if (!goal.Unreachable.empty()) {
        goal.Unreachable = std::string(needRoom ? "the houses cannot hold " : "the buildings cannot take ") +
                           Number(target) + " workers at this level: " + goal.Unreachable;
    }
}

}  // namespace

// Resources come in side by side, so the slowest one decides and the waits are not summed. Missing
// 50 wheat at 100 a minute takes 30 seconds and missing 20 wood at 10 a minute takes 120, so the
// result is 120.
double SecondsToAfford(const Player& player, const ResourceList& price, const ResourceList& incomePerMinute) {
    double seconds = 0.0;
    for (const auto& item : price) {
        // The "time" entry is the construction time and is not paid from the wallet.
        if (EqualsIgnoreCase(item.Type, "time") || item.Value <= 0.0f) continue;
        const float missing = item.Value - player.Wallet.Get(item.Type);
        if (missing <= 0.0f) continue;
        const float rate = incomePerMinute.Get(item.Type);
        if (rate <= 0.0f) return infinity;
        seconds = std::max(seconds, 60.0 * missing / rate);
    }
    return seconds;
}

std::vector<LocationSlot*> ProducersOf(Location& location, const LocationInfo& info, const std::string& resource) {
    std::vector<LocationSlot*> producers;
    // Rank is not tested, so unbuilt producers are returned too; PlanQuests relies on this to find
    // one worth building.
    for (auto& slot : location.Slots) {
        const LocationSlotInfo* slotInfo = FindSlotInfo(info, slot->Id);
        if (!slotInfo || !slotInfo->BuildingInfo || !IsProducer(*slotInfo->BuildingInfo)) continue;
        const auto product =
            BuildingHelper::GetVariableStringValue(*slot->Building, *slotInfo->BuildingInfo, "resource", std::nullopt);
        if (product && EqualsIgnoreCase(*product, resource)) producers.push_back(slot.get());
    }
    return producers;
}

std::vector<Goal> PlanQuests(const Balance& balance, Player& player, Location& location, const LocationInfo& info,
                             const std::vector<QuestsController::Entry>& quests, const ResourceList& income) {
    std::vector<Goal> goals;
    for (const auto& [quest, progress] : quests) {
        // Skipped entries make the result shorter than the quest list, so match goals by QuestId
        // and not by index.
        if (!quest || !progress || progress->IsCompleted) continue;
        Goal goal;
        goal.QuestId = quest->Id;
        const std::string kind = quest->Type;
        const std::string key0 = quest->Keys.empty() ? "" : quest->Keys[0];
        const float target = quest->Value();
        goal.What = kind;
        for (const auto& key : quest->Keys) {
            if (!key.empty()) goal.What += " " + key;
        }
        goal.What += " " + Number(progress->Value) + "/" + Number(target);

        if (kind == "build" || kind == "rank" || kind == "upgrade") {
            LocationSlot* slot = location.GetSlot(key0);
            if (!slot) {
                goal.Unreachable = "names the slot \"" + key0 + "\", which " + location.Id + " does not have";
            } else if (kind == "upgrade") {
                if (quest->Keys.size() < 2) {
                    goal.Unreachable = "an upgrade quest needs a slot and an upgrade id";
                } else {
                    ApplyStep(goal,
                              StepTowardUpgrade(player, location, info, *slot, quest->Keys[1],
                                                static_cast<int>(std::ceil(target))),
                              *slot);
                }
            } else {
                // A rank target is rounded up and held at 1 or more: 1.5 asks for rank 2, and 0
                // still asks for a standing building.
                const int rank = kind == "build" ? 1 : std::max(1, static_cast<int>(std::ceil(target)));
                ApplyStep(goal, StepTowardRank(player, location, info, *slot, rank), *slot);
            }
        } else if (kind == "workerstotal") {
            PlanWorkers(goal, balance, player, location, info, income, target, false);
        } else if (kind == "workersassigned") {
            goal.FillWorkers = true;
            PlanWorkers(goal, balance, player, location, info, income, target, true);
        } else if (kind == "collect" || kind == "dig" || kind == "use") {
            const std::string counter = ToLowerInvariant(key0);
            // The order of these tests matters for shovels: using or collecting them leads to the
            // loot trip, digging them leads to the mine. Gold is taken out before the producers
            // are searched.
            if (kind == "use" && counter == "shovel") {
                goal.NeedsLoot = true;
            } else if (kind != "collect" && counter == "shovel") {
                goal.NeedsMine = true;  // the mine counts the shovels it shows
            } else if (counter == "gold") {
                goal.NeedsCastleGold = true;
            } else if (counter == "shovel") {
                goal.NeedsLoot = true;
            } else if (IsMineCounter(counter) && (kind != "collect" || ProducersOf(location, info, counter).empty())) {
                goal.NeedsMine = true;
            } else {
                const auto producers = ProducersOf(location, info, counter);
                if (producers.empty()) {
                    goal.Note = "no building of " + location.Id + " makes " + counter;
                } else {
                    goal.Resources.push_back(counter);
                    bool built = false;
                    // One standing producer is enough to work on the quest, so a purchase is
                    // sought only when none is built.
                    for (LocationSlot* producer : producers) built = built || producer->Building->Rank() > 0;
                    if (!built) {
                        std::vector<Step> steps;
                        for (LocationSlot* producer : producers) {
                            steps.push_back(StepTowardRank(player, location, info, *producer, 1));
                        }
                        TakeCheapest(goal, std::move(steps), player, income);
                    }
                    // Materials follow the product in the list and come from unbuilt producers as
                    // well. Producers sharing a material add it more than once.
                    for (LocationSlot* producer : producers) {
                        if (const auto material = BuildingHelper::GetVariableStringValue(
                                *producer->Building, *producer->Building->Info(), "material", std::nullopt)) {
                            if (!material->empty()) goal.Resources.push_back(ToLowerInvariant(*material));
                        }
                    }
                }
            }
            // NeedsMine stays set while the mine is closed; the purchase added here leads to the
            // excavation that comes first.
            if (goal.NeedsMine && !player.IsMineOpened) {
                std::vector<Step> steps;
                for (auto& slot : location.Slots) {
                    const LocationSlotInfo* slotInfo = FindSlotInfo(info, slot->Id);
                    if (slotInfo && slotInfo->BuildingInfo &&
                        slotInfo->BuildingInfo->LogicId == "ExcavationBuildingLogic") {
                        steps.push_back(StepTowardRank(player, location, info, *slot, 1));
                    }
                }
                if (steps.empty()) {
                    goal.Note = "the mine is not open and " + location.Id + " has no excavation";
                } else {
                    TakeCheapest(goal, std::move(steps), player, income);
                }
            }
            if (goal.NeedsLoot && !player.IsLootOpened) goal.Note = "the loot expedition is not open yet";
        } else {
            // An unknown kind still yields a goal, so the caller can report it.
            goal.Unreachable = "the quest kind \"" + kind + "\" never progresses";
        }
        goals.push_back(std::move(goal));
    }
    return goals;
}

}  // namespace cv::playthrough
