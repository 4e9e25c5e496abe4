/*
 * Fills the mine window with randomly drawn cells and repairs a window that was saved in another
 * shape. New cells come from GenerateCell, which draws from the shared random source, so the order
 * in which cells are made decides what a seeded field looks like. A first field is built whole
 * with the shaft, while FitWindow asks for ordinary cells and so never carves one. Rows belong to
 * the caller and are changed in place.
 */
#include "mine/mine_field_generation.h"

namespace cv {

CellInfo MineFieldGeneration::GenerateCell(CellId cellId, bool isFirstTime) const {
    CellInfo cell;
    cell.RowId = cellId.Row;
    cell.ColumnId = cellId.Column;
    cell.Damage = 0;
    // The material is drawn even for the shaft, so a seeded field replays the same draws.
    const CellMaterialInfo* material = tables.GetRandomMaterialInfo(isFirstTime, random);
    // With the default 6 by 7 window the shaft is column 3, rows 0 to 5. The last row is left out,
    // so the shaft ends on a drawn cell.
    if (isFirstTime && cellId.Row < size.y - 1 && cellId.Column == size.x / 2) {
        cell.CellMaterialType = CellMaterialType::None;
        cell.CellBonusType = CellBonusType::None;
        cell.CellStateType = CellStateType::Open;
        return cell;
    }
    // Checked data always finds a material; a missing one is treated as an open pocket.
    cell.CellMaterialType = material != nullptr ? material->Type : CellMaterialType::None;
    switch (cell.CellMaterialType) {
        case CellMaterialType::None:
            cell.CellBonusType = CellBonusType::None;
            cell.CellStateType = CellStateType::Open;
            break;
        case CellMaterialType::UnbreakableStone:
            cell.CellBonusType = CellBonusType::None;
            cell.CellStateType = CellStateType::Usable;
            break;
        default: {
            // The bonus draw happens just for breakable materials, so the number of draws a cell
            // uses depends on its material.
            const CellBonusInfo* bonus = tables.GetRandomBonusInfo(random);
            cell.CellBonusType = bonus != nullptr ? bonus->Type : CellBonusType::None;
            cell.CellStateType = CellStateType::Usable;
            break;
        }
    }
    return cell;
}

void MineFieldGeneration::GenerateNewRow(std::vector<RowInfo>& rows, int rowId, bool isFirstTime) const {
    RowInfo row;
    row.RowId = rowId;
    row.CelIInfos.reserve(static_cast<std::size_t>(size.x));
    for (int column = 0; column < size.x; ++column) {
        row.CelIInfos.push_back(GenerateCell(CellId{rowId, column}, isFirstTime));
    }
    rows.push_back(std::move(row));
}

void MineFieldGeneration::GenerateCellsFirstTime(std::vector<RowInfo>& rows) const {
    rows.clear();
    for (int rowId = 0; rowId < size.y; ++rowId) GenerateNewRow(rows, rowId, true);
}

bool MineFieldGeneration::FitWindow(std::vector<RowInfo>& rows) const {
    bool changed = false;
    // Surplus rows go from the end, so the top rows survive. Trimming first also spares the loop
    // below from repairing rows that would be dropped.
    if (static_cast<int>(rows.size()) > size.y) {
        rows.resize(static_cast<std::size_t>(size.y));
        changed = true;
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        RowInfo& row = rows[static_cast<std::size_t>(r)];
        // Compare before overwriting, or the mismatch would go unreported. Saved ids 1 to 7 become
        // 0 to 6 and count as a change.
        if (row.RowId != r) changed = true;
        row.RowId = r;
        if (static_cast<int>(row.CelIInfos.size()) > size.x) {
            row.CelIInfos.resize(static_cast<std::size_t>(size.x));
            changed = true;
        }
        while (static_cast<int>(row.CelIInfos.size()) < size.x) {
            // The current cell count is the next free column: a row holding 4 cells gets columns 4
            // and 5.
            row.CelIInfos.push_back(GenerateCell(CellId{r, static_cast<int>(row.CelIInfos.size())}, false));
            changed = true;
        }
        for (int c = 0; c < size.x; ++c) {
            CellInfo& cell = row.CelIInfos[static_cast<std::size_t>(c)];
            if (cell.RowId != r || cell.ColumnId != c) changed = true;
            cell.RowId = r;
            cell.ColumnId = c;
        }
    }
    while (static_cast<int>(rows.size()) < size.y) {
        GenerateNewRow(rows, static_cast<int>(rows.size()), false);
        changed = true;
    }
    return changed;
}

}  // namespace cv
