/*
 * Works out how many workers a location's houses provide and spreads them over the buildings that
 * can take them. AssignWorkers builds on the other three functions: it computes the pool from
 * capacity and current assignments, plans a target count per building in a local list, and only
 * then writes to the buildings. Until that last step nothing in the location changes.
 */
#include "workers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "economy/building_helper.h"

namespace cv::playthrough {

int WorkersCapacity(const Balance& balance, const Location& location) {
    const LocationInfo* info = balance.FindLocation(location.Id);
    if (!info) return 0;
    int capacity = 0;
    for (const auto& slotInfo : info->Slots) {
        const BuildingInfo* house = slotInfo.BuildingInfo;
        if (!house || !house->Variables.ContainsKey("workers")) continue;
        for (const auto& slot : location.Slots) {
            if (!slot || slot->Building->Id() != house->Id()) continue;
            const float workers = BuildingHelper::GetVariableValue(*slot->Building, *house, "workers", 0.0f, true);
            // Each house is rounded before summing, so two houses worth 1.4 give 2 workers, not 3.
            capacity += static_cast<int>(std::nearbyint(workers));
        }
    }
    return capacity;
}

int WorkersAssigned(const Location& location) {
    int assigned = 0;
    for (const auto& slot : location.Slots) {
        if (slot) assigned += slot->Building->Workers();
    }
    return assigned;
}

std::vector<WorkerPlace> WorkerPlaces(const Location& location) {
    std::vector<WorkerPlace> places;
    for (const auto& slot : location.Slots) {
        if (!slot || !slot->Building->Info()) continue;
        const BuildingRankInfo* rank = BuildingHelper::GetRank(*slot->Building, *slot->Building->Info(), 0);
        if (!rank || rank->MaxWorkers <= 0) continue;
        // The entry borrows the slot from the location, so it must not outlive it.
        places.push_back({slot.get(), slot->Building->Info(), rank->MaxWorkers});
    }
    return places;
}

bool AssignWorkers(const Balance& balance, Location& location,
                   const std::function<double(const WorkerPlace&)>& priority, bool fillEveryPlace) {
    auto places = WorkerPlaces(location);
    // Workers standing in buildings the window no longer lists stay where they are.
    int available = WorkersCapacity(balance, location) - WorkersAssigned(location);
    // The listed buildings' own workers return to the pool: capacity 10 with 8 assigned, 6 of them
    // in listed buildings, leaves 2 + 6 = 8 to hand out.
    for (const auto& place : places) available += place.Slot->Building->Workers();

    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < places.size(); ++i) order.emplace_back(priority(places[i]), i);
    // The stable sort keeps slot order between equal priorities, so the result is repeatable.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<int> wanted(places.size(), 0);
    for (const auto& [score, i] : order) {
        if (score <= 0.0) continue;
        // The need is at least 1 and at most the rank's maximum: 0 becomes 1, and 5 with a maximum
        // of 3 becomes 3.
        const int required = std::min(std::max(1, places[i].Info->WorkerRequired), places[i].MaxWorkers);
        // Skipping rather than stopping lets a cheaper building further down still be staffed:
        // with 3 free and needs of 2, 2 and 1, the first and third get workers.
        if (required > available) continue;
        wanted[i] = required;
        available -= required;
    }
    for (const auto& [score, i] : order) {
        if (score <= 0.0 || wanted[i] == 0) continue;
        const int extra = std::min(available, places[i].MaxWorkers - wanted[i]);
        wanted[i] += extra;
        available -= extra;
    }
    // A quest counting assigned workers wants every free worker placed somewhere.
    for (const auto& [score, i] : order) {
        if (!fillEveryPlace || available <= 0) break;
        // Unlike the pass above, this ignores the required count, so a building skipped earlier
        // may end up partly staffed.
        const int extra = std::min(available, places[i].MaxWorkers - wanted[i]);
        wanted[i] += extra;
        available -= extra;
    }

    bool changed = false;
    // Lower counts first, so the sum never passes the capacity on the way.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            Building& building = *places[i].Slot->Building;
            const bool lowering = wanted[i] < building.Workers();
            if (wanted[i] == building.Workers() || lowering != (pass == 0)) continue;
            building.SetWorkers(wanted[i]);
            changed = true;
        }
    }
    return changed;
}

}  // namespace cv::playthrough
