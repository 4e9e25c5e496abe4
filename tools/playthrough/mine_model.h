#pragma once
// The mine as the bot plays it: the saved field of the player (generated the first time), the
// road and blocking marks of one visit of the mine screen, hits with the pick (one damage, the
// cell opens at its material's MaxDamage), the drill's column, scrolling when the road reaches
// the bottom row, and what opening a cell grants and records.
#include <vector>

#include "economy/game_data.h"
#include "economy/mine_records.h"
#include "economy/mine_resources_info.h"
#include "economy/player.h"
#include "economy/random_source.h"

namespace cv::playthrough {

struct MineVisitResult {
    int PickUses = 0;
    int DrillUses = 0;
    int ExplosiveUses = 0;
    int CellsOpened = 0;
    int Scrolls = 0;
};

class MineModel {
  public:
    static constexpr int Columns = 6;
    static constexpr int Rows = 7;

    MineModel(const Balance& balance, const MineResourcesInfo& info, RandomSource& random);

    // One visit of the mine screen: at most maxPickUses hits with the pick while the player has
    // picks. With withSpecialTools the explosives and drills are used up too once no pick can
    // be used; without, one drill is used only when the pick has no cell it could hit.
    MineVisitResult Visit(Player& player, int maxPickUses, bool withSpecialTools);

  private:
    // Marks of the visit, one row per row of the field.
    struct Marks {
        std::vector<std::vector<bool>> Road;
        std::vector<std::vector<bool>> Blocked;
    };

    CellInfo GenerateCell(int row, int column, bool isFirstTime) const;
    void GenerateRow(Player& player, int rowId, bool isFirstTime) const;
    int MaxDamage(const CellInfo& cell) const;
    void CheckRoad(const Player& player);
    void CheckRoadCell(const Player& player, int row, int column);
    void CheckBlockedCells(const Player& player);
    // Scrolls while the road reaches the bottom row; returns how many times.
    int CheckForMoving(Player& player);
    void OnToolUsed(Player& player, const char* tool, int& scrolls);
    // One damage (or, with full, all of it); returns whether the cell opened.
    bool Damage(Player& player, int row, int column, bool full);
    void OpenCell(Player& player, CellInfo& cell);
    void GrantBonus(Player& player, const CellInfo& cell);
    // The cell a sensible player hits next with the pick, or false when none can be hit.
    bool ChoosePickTarget(const Player& player, int& row, int& column) const;
    int ChooseDrillColumn(const Player& player) const;
    // The cells each tool would hit, as (row, column).
    std::vector<std::pair<int, int>> DrillPattern(const Player& player, int column) const;
    std::vector<std::pair<int, int>> ExplosivePattern(const Player& player, int row, int column) const;
    // The blast centre that opens the most closed cells (bonus cells counting double).
    std::pair<int, int> ChooseBlast(const Player& player) const;
    void UsePattern(Player& player, const std::vector<std::pair<int, int>>& cells, MineVisitResult& result);
    void PickAway(Player& player, int maxPickUses, MineVisitResult& result);

    const Balance& balance;
    const MineResourcesInfo& info;
    RandomSource& random;
    Marks marks;
};

}  // namespace cv::playthrough
