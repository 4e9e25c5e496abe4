#pragma once
// Away earnings of one location: what its buildings would have made and used up since the
// player last left it (or last claimed), and how far its constructions got meanwhile.
// The clock is the game clock of GameContext (the save controller's).
#include <cstdint>
#include <functional>
#include <string_view>

#include "economy/away_earnings_report.h"
#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/player.h"
#include "economy/slot_info_index.h"

namespace cv {

class PiggyBankController {
public:
    // (resources earned, seconds away). "Nothing to offer" is an empty list with 0 seconds.
    using Callback = std::function<void(const ResourceList& resources, std::int64_t delta)>;

    // Reports exactly once, before returning. Advances the build timers of the location's
    // constructions by the real absence; adds nothing to any purse (the receiver does).
    // A missing location or location info counts as a location without slots.
    // With an account, it is filled before the report with what each slot made and why any
    // stopped; its items add up to the reported resources.
    void Calculate(const Balance& balance, Player& player, Location* location, const LocationInfo* locationInfo,
                   std::int64_t locationLastSaveTime, const Callback& onCalculated,
                   AwayEarningsReport* account = nullptr) const;

    // Shorter absences earn nothing.
    static constexpr std::int64_t MinAbsenceSeconds = 15;

private:
    // Through an index built once per calculation: a scan per slot would make a large
    // village's calculation grow with the square of its slots.
    static const LocationSlotInfo* GetLocationSlotInfo(std::string_view id, const SlotInfoIndex& slotInfos);
};

}  // namespace cv
