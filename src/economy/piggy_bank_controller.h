#pragma once
// Away earnings of one location: what its buildings would have made and used up since the
// player last left it (or last claimed), and how far its constructions got meanwhile.
// The clock is the game clock of GameContext (the save controller's).
#include <cstdint>
#include <functional>
#include <string_view>

#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/player.h"

namespace cv {

class PiggyBankController {
public:
    // (resources earned, seconds away). "Nothing to offer" is an empty list with 0 seconds.
    using Callback = std::function<void(const ResourceList& resources, std::int64_t delta)>;

    // Reports exactly once, before returning. Advances the build timers of the location's
    // constructions by the real absence; adds nothing to any purse (the receiver does).
    // A missing location or location info counts as a location without slots.
    void Calculate(const Balance& balance, Player& player, Location* location, const LocationInfo* locationInfo,
                   std::int64_t locationLastSaveTime, const Callback& onCalculated) const;

    // Shorter absences earn nothing.
    static constexpr std::int64_t MinAbsenceSeconds = 15;

private:
    static const LocationSlotInfo* GetLocationSlotInfo(std::string_view id, const LocationInfo* locationInfo);
};

}  // namespace cv
