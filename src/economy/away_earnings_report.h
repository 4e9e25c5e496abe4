#pragma once
// The itemised account of one away-earnings calculation: what each building made and used up
// while the player was away, and which buildings stopped and why. The calculation that sums the
// offer fills it slot by slot (see AwayEarningsAccount), so its items add up to the offer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/key_value_list.h"

namespace cv {

enum class AwayStopReason {
    None,                // worked for the whole absence
    NoWorkers,           // fewer workers than it needs: it made nothing
    WaitingForMaterial,  // its material was not there at all: it made nothing
    OutOfMaterial,       // its material ran out part of the way
    ShortOfFood,         // it ate more than the village had: the purse went below zero
};

struct AwayEarningsItem {
    std::string SlotId;
    std::string BuildingId;  // the building record's id ("sawmill_1_1")
    ResourceList Delta;      // made (above 0) and used up (below 0), "time" left out
    AwayStopReason Reason = AwayStopReason::None;
    std::string ReasonResource;  // the material or food it lacked, for the reasons that name one

    // The key of the building's name: the slot id up to its first "_" ("sawmill").
    std::string NameKey() const;
    // It did not work (all or part of the time); a house short of food still ate.
    bool Stopped() const;
    // Any amount that is not 0.
    bool HasAmounts() const;
};

struct AwayEarningsReport {
    // The slots the calculation asked, in its order, less those with nothing to say (no amount
    // and no reason: buildings not built yet, a house that eats nothing).
    std::vector<AwayEarningsItem> Items;
    ResourceList Total;  // what the calculation offered
    std::int64_t AwaySeconds = 0;
    std::int64_t EarnSeconds = 0;
    std::int64_t SpendSeconds = 0;

    // The items' amounts added up in their order, as the calculation added them.
    ResourceList Sum() const;
    const AwayEarningsItem* Find(std::string_view slotId) const;
    bool AnyStopped() const;
};

// The text key of an item's reason: "away_no_workers", "away_out_of_" + the material,
// "away_waiting_for_" + the material, "away_short_of_" + the food; empty for no reason.
std::string AwayStopReasonKey(const AwayEarningsItem& item);
// The key of the same reason with the resource left as a placeholder ("away_out_of" for
// "out of {0}"), for a resource the texts have no line of its own for.
std::string AwayStopReasonGenericKey(AwayStopReason reason);

}  // namespace cv
