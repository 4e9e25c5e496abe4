#pragma once
// One row of the mine window: places itself one row height below the previous one and slides
// up by one row when the field scrolls; the top row is destroyed at the end of the slide.
#include <vector>

#include "common/event.h"
#include "economy/mine_records.h"
#include "engine/scene/component.h"

namespace cv {

class MineController;
class RectTransform;
class UIMineCell;

class UIMineRow : public Component {
  public:
    Event<UIMineRow&> OnMovingFinished;

    // The cell views in column order (the builder makes one per column).
    void SetCells(std::vector<UIMineCell*> value) { cells = std::move(value); }

    void Init(MineController* controller, const RowInfo& rowInfo);
    void SetPosition();
    const std::vector<UIMineCell*>& GetCells() const { return cells; }
    // Logs "Cell index out of range!" and gives none outside the row.
    UIMineCell* GetCell(int columnId) const;
    void Move(bool isDestroy);
    void DowngradeRowIndex();

    int RowId() const { return rowId; }
    int CellsCount() const { return static_cast<int>(cells.size()); }
    RectTransform* Rect() const;
    bool IsMoving() const { return isMoving; }

    float moveTime = 1.0f;

  protected:
    void OnDestroy() override;

  private:
    MineController* mineController = nullptr;
    std::vector<UIMineCell*> cells;
    int rowId = 0;
    bool isMoving = false;
};

}  // namespace cv
