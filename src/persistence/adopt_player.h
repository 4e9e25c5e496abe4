#pragma once
// Taking a newer copy of the player into the one the game runs on. Every part of the game holds
// the save controller's Player object, so a newer copy (from a cloud-save service) moves its
// contents into that object instead of replacing it. The villages, timers and other records the
// live player held stay alive in `leftovers`: screens may point at them until they rebuild.
#include <memory>
#include <vector>

#include "economy/player.h"

namespace cv {

struct PlayerLeftovers {
    std::vector<std::unique_ptr<Location>> Locations;
    std::vector<std::unique_ptr<Timer>> Timers;
};

// The latest time stamp the player holds of a moment that has passed (saves, leaving a village,
// gold collection, the boost's start); 0 for a player never saved.
std::int64_t LatestPastStamp(const Player& player);

// Moves every saved field of `newer` into `live`, keeping `live`'s change notices and links.
void AdoptPlayer(Player& live, Player&& newer, PlayerLeftovers& leftovers);

}  // namespace cv
