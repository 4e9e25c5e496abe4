#pragma once
// The reward of a loot place and of a mine resource box: three times what a few of the current
// village's producing buildings make in a random span of seconds, or a handful of wood, or now
// and then a couple of shovels; scaled by the "looting_x" multipliers.
#include <optional>

#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/player.h"
#include "economy/random_source.h"

namespace cv {

struct DurationRange {
    float x = 45.0f;  // seconds
    float y = 120.0f;
};

class LootReward {
  public:
    // None when the player has no current location or the location has no game data.
    static std::optional<ResourceList> GetReward(Player& player, const Balance& balance, DurationRange durationRange,
                                                 RandomSource& random);
    // The first slot description of the village with that Id, or nullptr.
    static const LocationSlotInfo* GetLocationSlotInfo(const std::string& id, const LocationInfo& location);
};

}  // namespace cv
