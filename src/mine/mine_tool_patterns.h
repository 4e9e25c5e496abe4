#pragma once
// Which cells a tool hits. The drill takes its whole column and, in the bottom row, the cells
// either side; the explosives a diamond of cells within `radius` steps of the target. Results
// are (row index in the window, column), row by row from the top, left to right.
#include <vector>

#include "economy/mine_records.h"

namespace cv {

class MineToolPatterns {
  public:
    // rowIds: the RowId of each row of the window, in window order; columns: cells per row.
    static std::vector<CellId> Drill(int column, const std::vector<int>& rowIds, int columns);
    static std::vector<CellId> Explosives(CellId target, const std::vector<int>& rowIds, int columns, int radius);
};

}  // namespace cv
