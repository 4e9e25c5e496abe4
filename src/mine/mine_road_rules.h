#pragma once
// The road and blocking marks of the mine window. Open cells joined to the top row are road;
// closed cells next to no road are blocked. Each check is one fixed pass order (forward then
// backward), so a winding path may take several tool uses to be recognised in full, and a road
// mark is never taken back. Pure rules over a grid the screen copies from its cell views.
#include <vector>

namespace cv {

struct RoadCell {
    bool Usable = false;  // still closed
    bool Road = false;
    bool Blocked = false;
};

// Index: [row in the window][column].
using RoadGrid = std::vector<std::vector<RoadCell>>;

class MineRoadRules {
  public:
    // One forward and one backward pass of CheckRoadCell.
    static void CheckRoad(RoadGrid& grid);
    static void CheckRoadCell(RoadGrid& grid, int row, int column);
    static void CheckBlockedCells(RoadGrid& grid);
    // A closed cell with no road beside it is blocked; one with road beside it is not.
    static void CheckBlockedCell(RoadGrid& grid, int row, int column);
    // The row holds at least one road cell (false for a row outside the grid).
    static bool RowHasRoad(const RoadGrid& grid, int row);
};

}  // namespace cv
