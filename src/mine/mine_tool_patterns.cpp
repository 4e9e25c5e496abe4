/*
 * Works out the cells a tool covers as plain lists, without touching any cell. Rows are compared
 * by RowId but returned as window indexes, and columns outside the row are left out.
 */
#include "mine/mine_tool_patterns.h"

#include <algorithm>
#include <cstdlib>

namespace cv {

std::vector<CellId> MineToolPatterns::Drill(int column, const std::vector<int>& rowIds, int columns) {
    std::vector<CellId> cells;
    const int bottomRowId = static_cast<int>(rowIds.size()) - 1;
    for (int index = 0; index < static_cast<int>(rowIds.size()); ++index) {
        // With seven rows the id looked for is 6. A drill at column 0 then adds columns 0 and 1
        // there, as -1 is skipped.
        const int spread = rowIds[static_cast<std::size_t>(index)] == bottomRowId ? 1 : 0;
        for (int c = column - spread; c <= column + spread; ++c) {
            if (c >= 0 && c < columns) cells.push_back(CellId{index, c});
        }
    }
    return cells;
}

std::vector<CellId> MineToolPatterns::Explosives(CellId target, const std::vector<int>& rowIds, int columns,
                                                 int radius) {
    std::vector<CellId> cells;
    for (int index = 0; index < static_cast<int>(rowIds.size()); ++index) {
        const int d = std::abs(target.Row - rowIds[static_cast<std::size_t>(index)]);
        // The span narrows by one on each side per row of distance. For column 3 and radius 2 it
        // is 1 to 5, then 2 to 4, then 3; at distance 3 it would run from 4 to 2, so nothing is
        // added.
        const int first = std::max(0, target.Column + d - radius);
        const int last = std::min(columns - 1, target.Column - d + radius);
        for (int c = first; c <= last; ++c) cells.push_back(CellId{index, c});
    }
    return cells;
}

}  // namespace cv
