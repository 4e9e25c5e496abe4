/*
 * Applies the pick, drill and explosives to the rows on screen. Dragging previews the target by
 * highlighting cells, and dropping damages them and then reports the use to the controller. The
 * pick handles a single cell; the other two share PatternTool, which turns a pattern into cell
 * pointers in currentCells and differs just in the pattern each tool supplies.
 */
#include "mine/mine_tools.h"

#include "mine/mine_controller.h"
#include "mine/mine_tool_patterns.h"
#include "mine/ui_mine_cell.h"
#include "mine/ui_mine_row.h"

namespace cv {

void MineToolBase::StopHighlight() {
    if (rowList == nullptr) return;
    for (UIMineRow* row : *rowList) {
        for (UIMineCell* cell : row->GetCells()) cell->SetHighlighterEnabled(false);
    }
}

// Row is an index into the list, not a RowId. A row outside the list gives null, and the column is
// left to GetCell.
UIMineCell* MineToolBase::CellAt(CellId cellId) const {
    if (rowList == nullptr || cellId.Row < 0 || cellId.Row >= static_cast<int>(rowList->size())) return nullptr;
    return (*rowList)[static_cast<std::size_t>(cellId.Row)]->GetCell(cellId.Column);
}

bool PickTool::CanHit(const UIMineCell* cell) {
    // A maximum damage of zero marks a cell the pick cannot break.
    return cell != nullptr && cell->StateType() == CellStateType::Usable && cell->MaxDamage() > 0 &&
           !cell->IsBlocked();
}

void PickTool::UpdateOnDrag(CellId cellId) {
    StopHighlight();
    UIMineCell* cell = CellAt(cellId);
    if (CanHit(cell)) cell->SetHighlighterEnabled(true);
}

void PickTool::UseTool(CellId cellId) {
    UIMineCell* cell = CellAt(cellId);
    // Unbreakable, open or unreachable cells cost nothing.
    if (!CanHit(cell)) return;
    cell->OnDamaged(false);
    // Reached just after a real hit, so a drop on an unsuitable cell does not count as a use.
    if (mineController != nullptr) mineController->OnToolUsed();
}

std::vector<int> PatternTool::RowIds() const {
    std::vector<int> ids;
    if (rowList == nullptr) return ids;
    for (const UIMineRow* row : *rowList) ids.push_back(row->RowId());
    return ids;
}

int PatternTool::Columns() const {
    // The first row stands for all. With no rows the result is 0, and both patterns come out
    // empty.
    return rowList == nullptr || rowList->empty() ? 0 : rowList->front()->CellsCount();
}

void PatternTool::Collect(const std::vector<CellId>& pattern) {
    // The list is rebuilt for each position, and its pointers are borrowed from the rows, so it
    // must not be relied on after the rows change.
    currentCells.clear();
    for (CellId at : pattern) {
        if (UIMineCell* cell = CellAt(at)) currentCells.push_back(cell);
    }
}

void PatternTool::UpdateOnDrag(CellId cellId) {
    StopHighlight();
    GetUsableCells(cellId);
    for (UIMineCell* cell : currentCells) cell->SetHighlighterEnabled(true);
}

void PatternTool::OpenPattern(CellId cellId) {
    // Collected again from the drop position instead of reusing what the last drag left behind.
    GetUsableCells(cellId);
    for (UIMineCell* cell : currentCells) {
        // Open cells are highlighted but not damaged. Blocking is not tested, so unlike the pick a
        // pattern also reaches closed cells with no road beside them.
        if (cell->StateType() == CellStateType::Usable) cell->OnDamaged(true);
    }
}

void DrillTool::GetUsableCells(CellId cellId) { Collect(MineToolPatterns::Drill(cellId.Column, RowIds(), Columns())); }

void DrillTool::UseTool(CellId cellId) {
    OpenPattern(cellId);
    StopHighlight();
    // The use is reported even if the pattern held no closed cell, which differs from the pick.
    if (mineController != nullptr) mineController->OnToolUsed();
}

void ExplosiveTool::GetUsableCells(CellId cellId) {
    Collect(MineToolPatterns::Explosives(cellId, RowIds(), Columns(), radius));
}

void ExplosiveTool::UseTool(CellId cellId) {
    OpenPattern(cellId);
    // Every highlight goes with the blast: leftover marks on open cells read as a second target.
    StopHighlight();
    if (mineController != nullptr) mineController->OnToolUsed();
}

}  // namespace cv
