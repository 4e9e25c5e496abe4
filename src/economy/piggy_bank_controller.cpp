#include "economy/piggy_bank_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/format.h"
#include "common/log.h"
#include "economy/away_earnings_account.h"
#include "economy/game_context.h"
#include "economy/key_value_list_extensions.h"
#include "economy/logic/building_logic.h"

namespace cv {

namespace {

constexpr std::string_view timeKey = "time";

// The cap is data scaled by multipliers; a huge or broken value must not overflow the cast.
std::int64_t WholeSeconds(float seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr auto maxValue = static_cast<float>(std::numeric_limits<std::int64_t>::max());
    if (seconds >= maxValue) return std::numeric_limits<std::int64_t>::max();
    if (seconds <= -maxValue) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(seconds);
}

// Seconds of production over the absence, measured at the production rate in force now. The
// boost doubles production while it runs and its multiplier is in the registry exactly while
// it runs (activated <= now < target), so a boosted second is worth two unboosted ones.
std::int64_t EarnSeconds(std::int64_t capped, std::int64_t leftAt, std::int64_t now, std::int64_t activated,
                         std::int64_t target) {
    if (target <= leftAt || activated < 1 || target < 1) return capped;  // no boost after leaving
    if (activated < leftAt) {
        // Running when the location was left: still running now (rate already doubled), or it
        // ended meanwhile and its part of the absence counts twice at today's plain rate.
        return target >= now ? capped : capped + (target - leftAt);
    }
    // Switched on during the absence and still running: the seconds before it count half. A
    // capped absence can make that negative; production never runs backwards, so not below 0.
    if (target >= now) return std::max<std::int64_t>(0, capped - (activated - leftAt) / 2);
    // Switched on and ended during the absence: its own seconds count twice at the plain rate.
    return capped + (target - activated);
}

}  // namespace

void PiggyBankController::Calculate(const Balance& balance, Player& player, Location* location,
                                    const LocationInfo* locationInfo, std::int64_t locationLastSaveTime,
                                    const Callback& onCalculated, AwayEarningsReport* account) const {
    const auto report = [&onCalculated](const ResourceList& resources, std::int64_t delta) {
        if (onCalculated) onCalculated(resources, delta);
    };
    AwayEarningsAccount book(account);
    const std::int64_t leftAt = locationLastSaveTime;
    // A stamp before 1970 comes only from a damaged save: treated as never left, which also
    // keeps the absence below from overflowing.
    if (leftAt <= 0) {
        report(ResourceList(), 0);
        return;
    }
    const std::int64_t now = GameContext::GetTimestamp();
    const std::int64_t away = now - leftAt;
    const std::int64_t cap = WholeSeconds(KeyValueListExtensions::Get(balance.Globals, "offline", "max", 0.0f, true));
    const std::int64_t capped = std::min(away, cap);
    if (away < MinAbsenceSeconds) {  // also a clock set back
        report(ResourceList(), 0);
        return;
    }

    const std::int64_t activated = player.LastAdsX2TimerActivated;
    const std::int64_t target = player.LastAdsX2TimerTarget;
    // Production never runs backwards, whatever the clock or the cap did.
    const std::int64_t earn = std::max<std::int64_t>(0, EarnSeconds(capped, leftAt, now, activated, target));
    Log::Info(Format("X2: {0}-{1}, locSave={2}, now={3}, realDeltaX={4:F2}", activated, target, leftAt, now,
                     static_cast<float>(earn) / static_cast<float>(away)));

    ResourceList total;
    if (location) {
        const SlotInfoIndex slotInfos(locationInfo);
        ResourceList has(location->Wallet);
        for (const auto& slot : location->Slots) {
            if (!slot) continue;
            const LocationSlotInfo* slotInfo = GetLocationSlotInfo(slot->Id, slotInfos);
            if (!slotInfo || !slotInfo->BuildingInfo) continue;
            if (Building* building = slot->Building.get()) {
                // Constructions take the whole absence: the cap limits earnings only. The
                // location controller's next frame finishes any that reached their target.
                building->BuildTimerValue =
                    std::min(building->buildTimerTarget, building->BuildTimerValue + static_cast<float>(away));
            }
            const auto& logic = slotInfo->BuildingInfo->Logic;
            if (!logic) continue;
            // Each delta joins `has` before the next slot is asked, so a converter after a
            // producer can work on what the producer made.
            const std::optional<ResourceList> delta = logic->GetResourcesDelta(&has, earn, capped);
            book.Note(*slot, *slotInfo->BuildingInfo, *logic, has, delta, earn, capped);
            if (!delta) continue;
            has.Add(*delta, timeKey);
            total.Add(*delta, timeKey);
        }
    }
    book.Close(total, away, earn, capped);
    report(total, away);
}

const LocationSlotInfo* PiggyBankController::GetLocationSlotInfo(std::string_view id,
                                                                 const SlotInfoIndex& slotInfos) {
    return slotInfos.Find(id);
}

}  // namespace cv
