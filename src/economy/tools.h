#pragma once
// Small conversions of a timer or a village into a duration or a daily gold amount, with the
// player's multipliers applied when asked.
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/timer.h"

namespace cv {

class Tools {
public:
    // Info->Duration x DurationScale, and with multipliers x the factor for Id + "/timer".
    // 0 while the timer has no game-data record.
    static float GetDuration(const Player& player, const Timer& timer, bool withMultipliers);
    // Time has reached the duration. A timer without a record, or whose duration is 0 or less,
    // has no end and never counts as completed (the timer controller skips it too).
    static bool IsTimerCompleted(const Player& player, const Timer& timer, bool withMultipliers);
    // GoldPerDay, and with multipliers x the factor for the village id + "/gold_production".
    static float GetGoldPerDay(const Player& player, const LocationInfo& locationInfo, bool withMultipliers);
};

}  // namespace cv
