#include "economy/slot_info_index.h"

namespace cv {

void SlotInfoIndex::Bind(const cv::LocationInfo* info) {
    locationInfo = info;
    built = false;
    firstById.clear();
    ++generation;
}

void SlotInfoIndex::Rebuild() const {
    firstById.clear();
    firstById.reserve(locationInfo->Slots.size());
    for (std::size_t i = 0; i < locationInfo->Slots.size(); ++i) {
        // try_emplace keeps the first: a later slot info with the same id is never found.
        firstById.try_emplace(locationInfo->Slots[i].Id, i);
    }
    indexedSlots = locationInfo->Slots.size();
    built = true;
    ++generation;
}

const LocationSlotInfo* SlotInfoIndex::Find(std::string_view slotId) const {
    if (!locationInfo) return nullptr;
    Refresh();
    const auto found = firstById.find(slotId);
    return found == firstById.end() ? nullptr : &locationInfo->Slots[found->second];
}

}  // namespace cv
