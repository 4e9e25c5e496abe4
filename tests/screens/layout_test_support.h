#pragma once
// Small layouts and a small village of the balance for the layout tests.
#include <string>

#include "economy/data/json_fields.h"
#include "economy/game_data.h"

namespace cv::test {

inline constexpr const char* LayoutTestFile = "data/Locations/village_1.json";

// One building view with one rank piece on a 10 x 20 ground: the smallest layout without errors.
inline Json MinimalLayoutJson() {
    return Json::parse(R"({
        "Ground": {"Size": [10, 20], "Color": "#88CC66"},
        "Buildings": [{"SlotId": "sawmill_1", "Position": [1, 2], "RankPieces": [{"Icon": "sign"}]}]
    })");
}

inline BuildingRankInfo RankEntry(int rank) {
    BuildingRankInfo entry;
    entry.Rank = rank;
    return entry;
}

inline LocationSlotInfo Slot(const char* id, const BuildingInfo* building, int rank = 0) {
    LocationSlotInfo slot;
    slot.Id = id;
    slot.BuildingInfo = building;
    slot.Rank = rank;
    return slot;
}

// village_1 with a sawmill of ranks 1 to 3 and a house of rank 1, as the balance would hold it.
struct SmallVillage {
    BuildingInfo Sawmill;
    BuildingInfo House;
    LocationInfo Location;

    SmallVillage() {
        Sawmill.name = "sawmill_1_1";
        Sawmill.Ranks = {RankEntry(1), RankEntry(2), RankEntry(3)};
        House.name = "house_1_1";
        House.Ranks = {RankEntry(1)};
        Location.Id = "village_1";
        Location.Slots = {Slot("sawmill_1", &Sawmill), Slot("house_1", &House, 1)};
    }
    SmallVillage(const SmallVillage&) = delete;
    SmallVillage& operator=(const SmallVillage&) = delete;
};

}  // namespace cv::test
