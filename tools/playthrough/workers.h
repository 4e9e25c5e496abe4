#pragma once
// Cat workers as the assign window counts them: the houses' capacity less the workers assigned,
// and the buildings whose current rank takes workers. Assignment hands the capacity out by
// priority, the required workers of each building first.
#include <functional>
#include <vector>

#include "economy/game_data.h"
#include "economy/player.h"

namespace cv::playthrough {

// The houses' capacity in the location (the rounded "workers" values of the buildings whose
// records define "workers").
int WorkersCapacity(const Balance& balance, const Location& location);
int WorkersAssigned(const Location& location);

struct WorkerPlace {
    LocationSlot* Slot = nullptr;
    const BuildingInfo* Info = nullptr;
    int MaxWorkers = 0;
};

// The buildings the assign window lists (their current rank takes workers), in slot order.
std::vector<WorkerPlace> WorkerPlaces(const Location& location);

// Hands out the capacity: buildings in order of `priority` (higher first; 0 or less means
// "keep it empty") get their required workers, then whatever is left goes one by one to the
// highest priorities up to each rank's maximum. Workers are set only where the count changes.
// With fillEveryPlace the workers still free then go to the kept-empty buildings too.
// Returns whether anything changed.
bool AssignWorkers(const Balance& balance, Location& location,
                   const std::function<double(const WorkerPlace&)>& priority, bool fillEveryPlace);

}  // namespace cv::playthrough
