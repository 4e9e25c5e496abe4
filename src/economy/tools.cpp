/*
 * Turns a timer or a village record into plain numbers, looking up one factor of the player's
 * multipliers under the record's own id when asked.
 */
#include "economy/tools.h"

namespace cv {

float Tools::GetDuration(const Player& player, const Timer& timer, bool withMultipliers) {
    if (!timer.Info) return 0.0f;
    float duration = timer.Info->Duration * timer.DurationScale;
    if (withMultipliers) duration *= player.Multipliers.GetMultiplierValueFor(timer.Id + "/timer");
    return duration;
}

bool Tools::IsTimerCompleted(const Player& player, const Timer& timer, bool withMultipliers) {
    if (!timer.Info) return false;
    const float duration = GetDuration(player, timer, withMultipliers);
    // Without the positive-duration test, a duration of 0 would complete at once, since a Time of
    // 0 already satisfies Time >= 0.
    return duration > 0.0f && timer.Time >= duration;
}

float Tools::GetGoldPerDay(const Player& player, const LocationInfo& locationInfo, bool withMultipliers) {
    float gold = static_cast<float>(locationInfo.GoldPerDay);
    if (withMultipliers) gold *= player.Multipliers.GetMultiplierValueFor(locationInfo.Id + "/gold_production");
    return gold;
}

}  // namespace cv
