#pragma once
// The three digging tools. The pick hits one reachable cell once; the drill opens a whole
// column (three cells wide at the bottom); the explosives open a diamond of radius 2. A tool
// previews the cells it would hit while dragged, and spends one unit per use through the
// controller.
#include <vector>

#include "economy/mine_records.h"

namespace cv {

class MineController;
class UIMineCell;
class UIMineRow;

class MineToolBase {
  public:
    explicit MineToolBase(MineController* controller) : mineController(controller) {}
    virtual ~MineToolBase() = default;

    virtual MineToolType Type() const { return MineToolType::None; }
    virtual void UpdateOnDrag(CellId) {}
    virtual void UseTool(CellId) {}

    void StopHighlight();
    void RefreshCells(const std::vector<UIMineRow*>* rows) { rowList = rows; }
    const std::vector<UIMineRow*>* RowList() const { return rowList; }

  protected:
    UIMineCell* CellAt(CellId cellId) const;

    const std::vector<UIMineRow*>* rowList = nullptr;
    MineController* mineController = nullptr;
};

class PickTool final : public MineToolBase {
  public:
    using MineToolBase::MineToolBase;
    MineToolType Type() const override { return MineToolType::Pick; }
    void UpdateOnDrag(CellId cellId) override;
    void UseTool(CellId cellId) override;

  private:
    static bool CanHit(const UIMineCell* cell);
};

// The drill and the explosives: a pattern of cells, every closed one of which opens at once.
class PatternTool : public MineToolBase {
  public:
    using MineToolBase::MineToolBase;
    void UpdateOnDrag(CellId cellId) override;
    const std::vector<UIMineCell*>& CurrentCells() const { return currentCells; }

  protected:
    virtual void GetUsableCells(CellId cellId) = 0;
    void OpenPattern(CellId cellId);
    std::vector<int> RowIds() const;
    int Columns() const;
    void Collect(const std::vector<CellId>& pattern);

    std::vector<UIMineCell*> currentCells;
};

class DrillTool final : public PatternTool {
  public:
    using PatternTool::PatternTool;
    MineToolType Type() const override { return MineToolType::Drill; }
    void UseTool(CellId cellId) override;

  protected:
    void GetUsableCells(CellId cellId) override;
};

class ExplosiveTool final : public PatternTool {
  public:
    using PatternTool::PatternTool;
    MineToolType Type() const override { return MineToolType::Explosives; }
    void UseTool(CellId cellId) override;
    int Radius() const { return radius; }

  protected:
    void GetUsableCells(CellId cellId) override;

  private:
    const int radius = 2;
};

}  // namespace cv
