/*
 * Marks which cells of a grid are road and which closed cells are out of reach. CheckRoad spreads
 * the road mark from the top row through open cells, and CheckBlockedCells then reads those marks,
 * so it has to run after the road is up to date. Neighbour lookups outside the grid count as no
 * road, which lets the checks run on edge cells without special cases. The grid is changed in
 * place.
 */
#include "mine/mine_road_rules.h"

#include <algorithm>

namespace cv {
namespace {

// Stricter than IsRoad: the neighbour must also be open, so a closed cell that carries a road mark
// does not pass the road on.
bool IsOpenRoad(const RoadGrid& grid, int row, int column) {
    if (row < 0 || row >= static_cast<int>(grid.size())) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return false;
    const RoadCell& cell = cells[static_cast<std::size_t>(column)];
    return !cell.Usable && cell.Road;
}

bool IsRoad(const RoadGrid& grid, int row, int column) {
    if (row < 0 || row >= static_cast<int>(grid.size())) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return false;
    return cells[static_cast<std::size_t>(column)].Road;
}

}  // namespace

void MineRoadRules::CheckRoadCell(RoadGrid& grid, int row, int column) {
    RoadCell& cell = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // Closed cells never become road here, and a cell already marked is left alone.
    if (cell.Usable || cell.Road) return;
    if (row == 0) {
        cell.Road = true;
        return;
    }
    // Neighbours in a fixed order: left, right, up, down; no recursion.
    cell.Road = IsOpenRoad(grid, row, column - 1) || IsOpenRoad(grid, row, column + 1) ||
                IsOpenRoad(grid, row - 1, column) || IsOpenRoad(grid, row + 1, column);
}

void MineRoadRules::CheckRoad(RoadGrid& grid) {
    const int rows = static_cast<int>(grid.size());
    for (int i = 0; i < rows; ++i) {
        const int columns = static_cast<int>(grid[static_cast<std::size_t>(i)].size());
        for (int j = 0; j < columns; ++j) CheckRoadCell(grid, i, j);
    }
    // The forward pass carries road right and down within one sweep; this one carries it left and
    // up. If row 1 is open at columns 0 to 2 and touches road just above column 2, the first pass
    // marks column 2 and this pass marks 1, then 0.
    for (int i = rows - 1; i >= 0; --i) {
        const int columns = static_cast<int>(grid[static_cast<std::size_t>(i)].size());
        for (int j = columns - 1; j >= 0; --j) CheckRoadCell(grid, i, j);
    }
}

void MineRoadRules::CheckBlockedCells(RoadGrid& grid) {
    const int rows = static_cast<int>(grid.size());
    for (int i = 0; i < rows; ++i) {
        const int columns = static_cast<int>(grid[static_cast<std::size_t>(i)].size());
        for (int j = 0; j < columns; ++j) CheckBlockedCell(grid, i, j);
    }
}

void MineRoadRules::CheckBlockedCell(RoadGrid& grid, int row, int column) {
    RoadCell& cell = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // An open cell keeps whatever Blocked value it had, so read Blocked together with Usable.
    if (!cell.Usable) return;
    cell.Blocked = !(IsRoad(grid, row, column - 1) || IsRoad(grid, row, column + 1) || IsRoad(grid, row - 1, column) ||
                     IsRoad(grid, row + 1, column));
}

bool MineRoadRules::RowHasRoad(const RoadGrid& grid, int row) {
    if (row < 0 || row >= static_cast<int>(grid.size())) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    return std::any_of(cells.begin(), cells.end(), [](const RoadCell& c) { return c.Road; });
}

}  // namespace cv
