#pragma once
// The slot infos of one location's game data by id, for the loops that match every saved slot
// to its data every frame (and once per visit for the away earnings). Answers exactly what a
// scan of the data's slot list in order answers: the first slot info with that id.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "economy/game_data.h"

namespace cv {

class SlotInfoIndex {
public:
    SlotInfoIndex() = default;
    explicit SlotInfoIndex(const LocationInfo* locationInfo) { Bind(locationInfo); }

    void Bind(const LocationInfo* locationInfo);
    const cv::LocationInfo* LocationInfo() const { return locationInfo; }

    // None without location info or without a slot info of that id.
    const LocationSlotInfo* Find(std::string_view slotId) const;

    // Changes whenever the index is built again (a new binding, or slot infos added to the data
    // since): answers kept from an earlier generation are to be looked up again.
    std::uint64_t Generation() const {
        Refresh();
        return generation;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void Refresh() const {
        if (locationInfo && (!built || indexedSlots != locationInfo->Slots.size())) Rebuild();
    }
    void Rebuild() const;

    const cv::LocationInfo* locationInfo = nullptr;
    // Built on first use and again when the data's slot count changes; data is never edited in
    // place during a run, so the count is what can tell that the list changed.
    mutable bool built = false;
    mutable std::size_t indexedSlots = 0;
    mutable std::uint64_t generation = 0;
    mutable std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> firstById;
};

}  // namespace cv
