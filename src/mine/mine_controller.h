#pragma once
// The mine screen's controller: builds the field from the saved rows (generating a new
// player's first field), keeps the road and blocked marks, scrolls the field a row when the
// road reaches the bottom, pays what opened cells hold, runs the tools and the pick countdown,
// and takes the player back to the village.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/loot_reward.h"
#include "economy/mine_records.h"
#include "economy/random_source.h"
#include "engine/scene/component.h"
#include "mine/mine_field_generation.h"
#include "mine/mine_road_rules.h"
#include "mine/mine_tools.h"

namespace cv {

class Balance;
class Canvas;
class MineResourcesInfo;
class Player;
class RectTransform;
class ResourceViewBar;
class Text;
class UIMineCell;
class UIMineRow;
class UIMineToolButton;
struct Timer;

class MineController : public Component {
  public:
    // Makes a row view (with one cell view per column) under the container, not yet initialised.
    using RowFactory = std::function<UIMineRow*(RectTransform* container)>;

    struct Parts {
        const Balance* balance = nullptr;
        const MineResourcesInfo* tables = nullptr;
        MineFieldSize cellsCount;
        DurationRange rewardDurationRange;  // the resource boxes' reward span
        Canvas* uiRoot = nullptr;
        std::vector<UIMineToolButton*> toolButtons;
        RowFactory rowTemplate;
        RectTransform* rowsContainer = nullptr;
        Text* deepLabel = nullptr;
        ResourceViewBar* resourceViewBar = nullptr;  // the pick bar, with the refill countdown
        RectTransform* flyTarget = nullptr;          // where found resources fly from the cells
    };
    void SetParts(Parts value) { parts = std::move(value); }
    const Parts& Wiring() const { return parts; }
    // Draws for new cells and resource boxes; the screen's own generator when none is set.
    void SetRandom(RandomSource* value) { random = value; }

    void Init();
    void DamageCell(CellId cellId, int damage);
    void OpenCell(UIMineCell& cell);
    void OnExitClick();

    void SetTool(MineToolType newTool);
    int GetToolCount(MineToolType type) const;
    void AddToolCount(MineToolType type, int amount);
    void RefreshToolCount(MineToolType type);
    void OnCellClick(CellId cellId);
    void HighlightCell(UIMineCell* cell);
    void OnToolUsed();

    void CheckRoad();
    void CheckBlockedCells();
    void CheckForMoving();

    bool IsRowsMoving() const { return isRowsMoving; }
    float UiScale() const { return uiScale; }
    const MineResourcesInfo* Tables() const { return parts.tables; }
    MineToolBase* Tool() const { return tool.get(); }
    const std::vector<UIMineRow*>& RowList() const { return rowList; }
    UIMineCell* CellAt(CellId id) const;
    Timer* PickTimer() const { return pickTimer; }
    bool Started() const { return started; }

  protected:
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    Player* ThePlayer() const;
    void Save();
    void CheckCellsData();
    // A view for every saved row.
    void InitCells();
    void InitNewRow(int rowId);
    // One metre deeper, shown at once.
    void IncDeepLevel();
    void InitToolButtons();
    void RefreshToolsFocus();
    void RefreshDeepLevel();
    void MoveCells();
    void OnRowMovingFinishedHandler(UIMineRow& row);
    void OnRowsMoved();
    RoadGrid ReadGrid() const;
    static std::unique_ptr<MineToolBase> GetTool(MineController* controller, MineToolType type);
    void FlyFromCell(UIMineCell& cell, const std::string& resource, float amount);

    Parts parts;
    std::unique_ptr<MineToolBase> tool;
    std::vector<UIMineRow*> rowList;
    std::vector<std::pair<UIMineRow*, std::uint64_t>> movingHandles;  // rows still sliding
    bool isRowsMoving = false;
    float uiScale = 1.0f;
    int movedRowCount = 0;
    Timer* pickTimer = nullptr;
    RandomSource* random = nullptr;
    std::unique_ptr<SeededRandom> ownRandom;
    bool started = false;
    bool saveDue = false;
    Player* walletPlayer = nullptr;  // whose wallet the buttons follow
    std::uint64_t walletHandle = 0;
};

}  // namespace cv
