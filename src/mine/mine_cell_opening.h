#pragma once
// What opening a mine cell gives and records: gems (scaled by the "mine_gems_x" multiplier),
// tools into the wallet, a resource box's reward, and the digging statistics. The record is
// marked open here; the screen flies the icons, refreshes its tool buttons and saves.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/key_value_list.h"
#include "economy/mine_records.h"
#include "economy/player.h"

namespace cv {

// The wallet resource holding a tool's count ("drill", "pick", "explosives"); "" for None.
const char* MineToolResource(MineToolType type);

struct MineGrant {
    std::string Resource;
    float Amount = 0.0f;
};

struct CellOpening {
    std::vector<MineGrant> Flights;              // icons to fly from the cell to the bar
    MineToolType FoundTool = MineToolType::None;  // a tool whose count changed
    bool Opened = false;                          // false when no such record
};

class MineCellOpening {
  public:
    static constexpr float DrillsFound = 2.0f;
    static constexpr float PicksFound = 3.0f;
    static constexpr float ExplosivesFound = 1.0f;

    // boxReward is asked only for a resource box; none grants nothing.
    static CellOpening OpenCell(Player& player, CellId cellId,
                                const std::function<std::optional<ResourceList>()>& boxReward);
};

}  // namespace cv
