#pragma once
// A running timer of the player (shovel refill, pick refill, the production boost).
#include <memory>
#include <string>

#include "economy/game_data.h"

namespace cv {

struct Timer {
    std::string Id;
    float Time = 0.0f;           // seconds elapsed in the current run
    float DurationScale = 1.0f;  // length of the run in units of Info->Duration
    // The game-data record once bound; a decoded save holds its own copy until then.
    std::shared_ptr<const TimerInfo> Info;
};

}  // namespace cv
