#pragma once
// How new mine cells are drawn: a material by weight, a bonus by weight for breakable ones,
// and on a new player's first field an open shaft down the middle column. Pure rules: the
// caller owns the rows (the player's RowInfos) and saves.
#include <vector>

#include "economy/mine_records.h"
#include "economy/mine_resources_info.h"
#include "economy/random_source.h"

namespace cv {

// Columns (x) and rows of the window (y).
struct MineFieldSize {
    int x = 6;
    int y = 7;
};

class MineFieldGeneration {
  public:
    MineFieldGeneration(const MineResourcesInfo& tables, MineFieldSize size, RandomSource& random)
        : tables(tables), size(size), random(random) {}

    CellInfo GenerateCell(CellId cellId, bool isFirstTime) const;
    // Appends a row of size.x cells with that RowId to rows.
    void GenerateNewRow(std::vector<RowInfo>& rows, int rowId, bool isFirstTime) const;
    // Replaces rows by a new window of size.y rows, shaft included.
    void GenerateCellsFirstTime(std::vector<RowInfo>& rows) const;
    // Brings saved rows to the rest state of the window: size.y rows of size.x cells whose ids
    // match their places. Extra rows (a save taken mid-scroll) are dropped, missing rows and
    // cells drawn anew. True when anything changed.
    bool FitWindow(std::vector<RowInfo>& rows) const;

  private:
    const MineResourcesInfo& tables;
    MineFieldSize size;
    RandomSource& random;
};

}  // namespace cv
