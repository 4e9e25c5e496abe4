/*
 * Places a row of cells by its row number and slides it up when the field scrolls. SetCells comes
 * before Init, which fills the cells from the record, and Init before SetPosition, which needs the
 * row number. At the end of a slide the row either destroys itself or lowers its number and those
 * of its cells, then raises OnMovingFinished.
 */
#include "mine/ui_mine_row.h"

#include <string>

#include "common/log.h"
#include "engine/scene/node.h"
#include "engine/time/tween.h"
#include "engine/ui/rect_transform.h"
#include "mine/ui_mine_cell.h"

namespace cv {

void UIMineRow::Init(MineController* controller, const RowInfo& rowInfo) {
    mineController = controller;
    rowId = rowInfo.RowId;
    node()->SetName("row_" + std::to_string(rowId));
    // Stops at the shorter of the two lists; cells beyond the record's end are not initialised
    // here.
    for (std::size_t i = 0; i < cells.size() && i < rowInfo.CelIInfos.size(); ++i) {
        cells[i]->Init(controller, rowInfo.CelIInfos[i]);
    }
}

void UIMineRow::SetPosition() {
    RectTransform* rt = Rect();
    // Rows go downwards from 0: with a height of 100, row 3 sits at -300.
    rt->SetAnchoredPosition({0.0f, -rt->Height() * static_cast<float>(rowId)});
}

UIMineCell* UIMineRow::GetCell(int columnId) const {
    if (columnId < 0 || columnId >= CellsCount()) {
        Log::Error("Cell index out of range!");
        return nullptr;
    }
    return cells[static_cast<std::size_t>(columnId)];
}

// Slides by exactly one row height, so row 3 at -300 with a height of 100 ends at -200, the place
// of row 2, which is the number it then takes.
void UIMineRow::Move(bool isDestroy) {
    RectTransform* rt = Rect();
    TweenManager::Main().KillTarget(this);
    const float from = rt->AnchoredPosition().y;
    isMoving = true;
    TweenFloat(this, from, from + rt->Height(), moveTime, [rt](float y) { rt->SetAnchoredPositionY(y); })
        .SetEase(Ease::Linear)
        .OnComplete([this, isDestroy] {
            isMoving = false;
            // Renumbered before the news goes out: the last row's news may start the next
            // scroll, which must see every row at its new place. Destroy waits for the frame's end.
            if (isDestroy) {
                // A destroyed row keeps its old number and still raises OnMovingFinished below.
                node()->Destroy();
            } else {
                DowngradeRowIndex();
            }
            OnMovingFinished(*this);
        });
}

void UIMineRow::DowngradeRowIndex() {
    rowId -= 1;
    node()->SetName("row_" + std::to_string(rowId));
    for (UIMineCell* cell : cells) cell->DowngradeRowIndex();
}

RectTransform* UIMineRow::Rect() const { return node()->GetRectTransform(); }

// The slide's callbacks hold pointers to this row and its rectangle, so the tween must not outlive
// them.
void UIMineRow::OnDestroy() { TweenManager::Main().KillTarget(this); }

}  // namespace cv
