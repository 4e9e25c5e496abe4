/*
 * Answers questions about a finished account by scanning its items, and maps stop reasons to text
 * keys. The specific key is built from the generic one, so the two share their prefix.
 */
#include "economy/away_earnings_report.h"

namespace cv {

std::string AwayEarningsItem::NameKey() const {
    // An id without "_" is returned whole.
    const std::size_t cut = SlotId.find('_');
    return cut == std::string::npos ? SlotId : SlotId.substr(0, cut);
}

bool AwayEarningsItem::Stopped() const {
    return Reason == AwayStopReason::NoWorkers || Reason == AwayStopReason::WaitingForMaterial ||
           Reason == AwayStopReason::OutOfMaterial;
}

bool AwayEarningsItem::HasAmounts() const {
    for (const KeyValueItem& item : Delta) {
        if (item.Value != 0.0f) return true;
    }
    return false;
}

ResourceList AwayEarningsReport::Sum() const {
    ResourceList sum;
    // Floats are added in item order, since another order could round differently.
    for (const AwayEarningsItem& item : Items) sum.Add(item.Delta, "time");
    return sum;
}

// The pointer goes into Items, so it is valid only until that vector changes; null means no such
// slot.
const AwayEarningsItem* AwayEarningsReport::Find(std::string_view slotId) const {
    for (const AwayEarningsItem& item : Items) {
        if (item.SlotId == slotId) return &item;
    }
    return nullptr;
}

// Broader than the item's Stopped: ShortOfFood counts here too.
bool AwayEarningsReport::AnyStopped() const {
    for (const AwayEarningsItem& item : Items) {
        if (item.Reason != AwayStopReason::None) return true;
    }
    return false;
}

std::string AwayStopReasonGenericKey(AwayStopReason reason) {
    switch (reason) {
        case AwayStopReason::None:
            return {};
        case AwayStopReason::NoWorkers:
            return "away_no_workers";
        case AwayStopReason::WaitingForMaterial:
            return "away_waiting_for";
        case AwayStopReason::OutOfMaterial:
            return "away_out_of";
        case AwayStopReason::ShortOfFood:
            return "away_short_of";
    }
    return {};
}

std::string AwayStopReasonKey(const AwayEarningsItem& item) {
    std::string key = AwayStopReasonGenericKey(item.Reason);
    // NoWorkers never takes a suffix, even if a resource is set. OutOfMaterial with "Wood" gives
    // "away_out_of_wood".
    if (key.empty() || item.Reason == AwayStopReason::NoWorkers || item.ReasonResource.empty()) return key;
    return key + "_" + ToLowerInvariant(item.ReasonResource);
}

}  // namespace cv
