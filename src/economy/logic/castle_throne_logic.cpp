#include "economy/logic/castle_throne_logic.h"

#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "economy/tools.h"

namespace cv {

namespace {
constexpr double secondsPerDay = 86400.0;
}  // namespace

float CastleThroneLogic::CalculateResourceBetweenDates(std::int64_t from, std::int64_t to,
                                                       float perDayValue) const {
    // A stamp of 0 was never set: the first collection only starts the clock (so does a stamp
    // before 1970, which only a damaged save holds). A clock set back (to before from) pays
    // nothing rather than taking gold away.
    if (from <= 0 || to <= from) return 0.0f;
    return static_cast<float>(static_cast<double>(to - from) / secondsPerDay * perDayValue);
}

float CastleThroneLogic::Collect(std::int64_t& lastCollected, std::int64_t now, float perDayValue) const {
    const float earned = CalculateResourceBetweenDates(lastCollected, now, perDayValue);
    // The stamp never moves backwards: after a clock set back, the span already paid up to the
    // stamp would otherwise be paid a second time once the clock catches up.
    if (lastCollected <= 0 || now > lastCollected) lastCollected = now;
    return earned;
}

std::optional<ResourceList> CastleThroneLogic::GetResourcesDelta(const ResourceList*, std::int64_t,
                                                                 std::int64_t) {
    if (!IsBound()) return std::nullopt;
    const std::int64_t now = GameContext::GetTimestamp();
    float total =
        Collect(player->LastGoldCollectedTime, now,
                BuildingHelper::GetVariableValue(*building, *buildingInfo, "gold_production", 0.0f, true));
    for (const auto& location : player->Locations) {
        if (!location || !location->IsCompleted) continue;
        const LocationInfo* info = nullptr;
        for (const auto& candidate : balance->Locations) {
            if (candidate && candidate->Id == location->Id) {
                info = candidate.get();
                break;
            }
        }
        // A village the game data no longer knows keeps its stamp until it is known again.
        if (!info) continue;
        total += Collect(location->LastGoldCollectedTime, now, Tools::GetGoldPerDay(*player, *info, true));
    }
    ResourceList delta;
    delta.Add("gold", total);
    return delta;
}

}  // namespace cv
