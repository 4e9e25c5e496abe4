/*
 * Runs the mine field over two parallel lists: the player's saved RowInfos and the row views in
 * rowList, where one index means the same row in both. Init completes the records, makes a view
 * for each and then sets marks, tools and wallet subscription. After a tool is used, OnToolUsed
 * takes one from the wallet, renews the road and blocked marks and checks the bottom row. If the
 * road has reached it, a row is added below and all rows slide; when the last one stops, the top
 * row is dropped from both lists and the check runs again.
 */
#include "mine/mine_controller.h"

#include <algorithm>
#include <cctype>

#include "common/format.h"
#include "economy/game_data.h"
#include "economy/mine_resources_info.h"
#include "economy/player.h"
#include "engine/device/random.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "mine/mine_cell_opening.h"
#include "mine/mine_pick_refill_text.h"
#include "mine/mine_tools.h"
#include "mine/ui_mine_cell.h"
#include "mine/ui_mine_row.h"
#include "mine/ui_mine_tool_button.h"
#include "persistence/save_controller.h"
#include "shell/game_save_controller.h"
#include "shell/scene_switcher.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/resource_view_bar.h"
#include "village/widgets/resources_canvas.h"

namespace cv {
namespace {

// The shared resource bars sit high on this screen: the field needs the room below them.
constexpr int ResourcesOffset = -12;
constexpr float FlyDuration = 1.5f;

// Compares without regard to letter case. Lengths are compared first, so the loop stays inside
// both strings. The casts matter because tolower is undefined for negative char values.
bool SameText(const std::string& a, const char* b) {
    const std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace

// Null when there is no save controller. It is asked for afresh on each use and not cached, so
// callers test the result.
Player* MineController::ThePlayer() const {
    // Through the game's accessor, so a mine opened straight from the command line runs the
    // save controller's frame hooks as the start-up would.
    SaveController* save = GameSaveController();
    return save != nullptr ? save->Player() : nullptr;
}

void MineController::Save() {
    // The save controller writes at most once a frame: a drill opening many cells asks many
    // times, so the field's final state is written again on the next frame.
    if (SaveController* save = SaveController::Instance()) save->Save();
    saveDue = true;
}

void MineController::Start() { Init(); }

// Returns without effect when a required part is missing, and started then stays false, which also
// keeps Update off the pick bar and OnDestroy from saving. The order matters: records before
// views, views before marks, marks before the check for scrolling.
void MineController::Init() {
    Player* player = ThePlayer();
    if (player == nullptr || parts.tables == nullptr || !parts.rowTemplate || parts.rowsContainer == nullptr) return;
    // random is a raw pointer, so ownRandom keeps the fallback generator alive as long as the
    // controller.
    if (random == nullptr) {
        ownRandom = std::make_unique<SeededRandom>(Random::Next());
        random = ownRandom.get();
    }
    CheckCellsData();
    InitCells();
    CheckRoad();
    CheckRoad();
    CheckBlockedCells();
    // A saved field whose road already touches the bottom starts to scroll as soon as the screen
    // opens.
    CheckForMoving();
    InitToolButtons();
    // Comes after InitToolButtons because choosing a tool also sets the focus on the buttons.
    SetTool(MineToolType::Pick);
    RefreshDeepLevel();
    uiScale = parts.uiRoot != nullptr ? parts.uiRoot->ScaleFactor() : 1.0f;
    pickTimer = player->GetTimer("pick", false);
    // Picks refilled by their timer (or granted elsewhere) show on the buttons at once.
    walletPlayer = player;
    // The handler captures this, so OnDestroy has to take it off the wallet. Letter case is
    // ignored: "Pick" and "pick" refresh the same button.
    walletHandle = player->Wallet.OnChange.Subscribe([this](const std::string& resource, float, float) {
        for (MineToolType type : {MineToolType::Pick, MineToolType::Drill, MineToolType::Explosives}) {
            if (SameText(resource, MineToolResource(type))) RefreshToolCount(type);
        }
    });
    if (parts.resourceViewBar != nullptr) parts.resourceViewBar->Init(parts.balance, player);
    if (ResourcesCanvas* bars = ResourcesCanvas::Ensure(parts.balance)) bars->SetOffset(ResourcesOffset);
    started = true;
}

// Relies on Init having checked the player and the tables and chosen a generator. It saves only
// when rows were generated or the window was corrected.
void MineController::CheckCellsData() {
    Player* player = ThePlayer();
    const MineFieldGeneration generation(*parts.tables, parts.cellsCount, *random);
    if (player->RowInfos.empty()) {
        generation.GenerateCellsFirstTime(player->RowInfos);
        Save();
        return;
    }
    // A save taken in the middle of a scroll holds the incoming row too: it is dropped (the
    // scroll had not been paid for) and comes back fresh when the road reaches the bottom again.
    // A short or mis-sized save is topped up the same way.
    if (generation.FitWindow(player->RowInfos)) Save();
}

// rowId must exist in RowInfos and equal the current size of rowList, since the view is appended
// at the end. Any other value would break the match between the two lists.
void MineController::InitNewRow(int rowId) {
    Player* player = ThePlayer();
    UIMineRow* row = parts.rowTemplate(parts.rowsContainer);
    row->Init(this, player->RowInfos[static_cast<std::size_t>(rowId)]);
    row->SetPosition();
    rowList.push_back(row);
}

// The damage is stored as a total and not added: passing 2 twice leaves 2. An id outside the field
// is ignored.
void MineController::DamageCell(CellId cellId, int damage) {
    Player* player = ThePlayer();
    if (player == nullptr || cellId.Row < 0 || cellId.Row >= static_cast<int>(player->RowInfos.size())) return;
    RowInfo& row = player->RowInfos[static_cast<std::size_t>(cellId.Row)];
    if (cellId.Column < 0 || cellId.Column >= static_cast<int>(row.CelIInfos.size())) return;
    row.CelIInfos[static_cast<std::size_t>(cellId.Column)].Damage = damage;
    Save();
}

void MineController::OpenCell(UIMineCell& cell) {
    Player* player = ThePlayer();
    if (player == nullptr) return;
    // The callback runs only for a resource box. Without a balance it returns no reward, and the
    // cell opens all the same.
    const CellOpening opening = MineCellOpening::OpenCell(*player, cell.Id(), [this, player]() {
        if (parts.balance == nullptr) return std::optional<ResourceList>();
        return LootReward::GetReward(*player, *parts.balance, parts.rewardDurationRange, *random);
    });
    if (opening.FoundTool != MineToolType::None) RefreshToolCount(opening.FoundTool);
    // The wallet has already been paid at this point; the flights only show it. A missing flyer
    // therefore costs the player nothing.
    for (const MineGrant& grant : opening.Flights) FlyFromCell(cell, grant.Resource, grant.Amount);
    Save();
}

void MineController::FlyFromCell(UIMineCell& cell, const std::string& resource, float amount) {
    // Only when the flyer's template exists: a test world without the shared templates still digs.
    if (ResourceFlyer::Instance(true) == nullptr) return;
    ResourceFlyer::Fly(cell.Rect(), resource, amount, nullptr, nullptr, FlyDuration);
}

void MineController::OnExitClick() { SceneSwitcher::Load("Location", true); }

// None gives null, so an empty tool pointer means that no tool is chosen, and users of it test for
// that.
std::unique_ptr<MineToolBase> MineController::GetTool(MineController* controller, MineToolType type) {
    switch (type) {
        case MineToolType::Drill: return std::make_unique<DrillTool>(controller);
        case MineToolType::Explosives: return std::make_unique<ExplosiveTool>(controller);
        case MineToolType::Pick: return std::make_unique<PickTool>(controller);
        default: return nullptr;
    }
}

// Choosing the current tool again changes nothing. Otherwise the new tool is handed a pointer to
// the live row list, not a copy, and the focus is renewed last because it reads the tool just
// stored.
void MineController::SetTool(MineToolType newTool) {
    if (tool != nullptr && tool->Type() == newTool) return;
    tool = GetTool(this, newTool);
    if (tool != nullptr) tool->RefreshCells(&rowList);
    RefreshToolsFocus();
}

void MineController::InitToolButtons() {
    for (UIMineToolButton* button : parts.toolButtons) button->Init(this);
}

void MineController::RefreshToolsFocus() {
    const MineToolType current = tool != nullptr ? tool->Type() : MineToolType::None;
    for (UIMineToolButton* button : parts.toolButtons) button->SetFocus(button->Type() == current);
}

void MineController::RefreshToolCount(MineToolType type) {
    for (UIMineToolButton* button : parts.toolButtons) {
        if (button->Type() != type) continue;
        // The count is refreshed before it is read on the next line, which turns the button off
        // when none are left.
        button->RefreshCount();
        button->SetActive(button->Count() > 0);
    }
}

int MineController::GetToolCount(MineToolType type) const {
    const Player* player = ThePlayer();
    if (player == nullptr || type == MineToolType::None) return 0;
    // The wallet holds floats and the cast drops the fraction: 2.7 picks count as 2, and 0.9 as
    // none.
    return static_cast<int>(player->Wallet.Get(MineToolResource(type)));
}

// A negative amount spends. There is no floor at zero here; OnCellClick checks the count before
// the tool is used.
void MineController::AddToolCount(MineToolType type, int amount) {
    Player* player = ThePlayer();
    if (player == nullptr || type == MineToolType::None) return;
    player->Wallet.Add(MineToolResource(type), static_cast<float>(amount));
    RefreshToolCount(type);
}

// Only tests that one is left. The charge itself is taken in OnToolUsed.
void MineController::OnCellClick(CellId cellId) {
    if (tool == nullptr || GetToolCount(tool->Type()) <= 0) return;
    tool->UseTool(cellId);
}

// A null cell ends the highlight. Calls are ignored while rows slide, as MoveCells has already
// cleared it.
void MineController::HighlightCell(UIMineCell* cell) {
    if (isRowsMoving || tool == nullptr) return;
    if (cell != nullptr) {
        tool->UpdateOnDrag(cell->Id());
    } else {
        tool->StopHighlight();
    }
}

// The road is renewed first because the blocked check reads the road marks, and the scroll check
// comes last because it looks for road in the bottom row. With no tool, nothing is charged.
void MineController::OnToolUsed() {
    const MineToolType type = tool != nullptr ? tool->Type() : MineToolType::None;
    AddToolCount(type, -1);
    RefreshToolCount(type);
    CheckRoad();
    CheckBlockedCells();
    CheckForMoving();
}

// Copies the cells' state into plain data for the road rules; changing the grid does not change
// the views. Both checks read it anew, so the blocked check sees road set just before.
RoadGrid MineController::ReadGrid() const {
    RoadGrid grid;
    grid.reserve(rowList.size());
    for (const UIMineRow* row : rowList) {
        std::vector<RoadCell> cells;
        for (const UIMineCell* cell : row->GetCells()) {
            cells.push_back({cell->StateType() == CellStateType::Usable, cell->IsRoad(), cell->IsBlocked()});
        }
        grid.push_back(std::move(cells));
    }
    return grid;
}

void MineController::CheckRoad() {
    RoadGrid grid = ReadGrid();
    MineRoadRules::CheckRoad(grid);
    for (std::size_t i = 0; i < rowList.size(); ++i) {
        const auto& cells = rowList[i]->GetCells();
        for (std::size_t j = 0; j < cells.size(); ++j) {
            // Road is only added here: a cell that has it is not set again and does not lose it.
            if (grid[i][j].Road && !cells[j]->IsRoad()) cells[j]->SetRoad();
        }
    }
}

void MineController::CheckBlockedCells() {
    RoadGrid grid = ReadGrid();
    MineRoadRules::CheckBlockedCells(grid);
    for (std::size_t i = 0; i < rowList.size(); ++i) {
        const auto& cells = rowList[i]->GetCells();
        for (std::size_t j = 0; j < cells.size(); ++j) {
            // Cells that are not usable keep the blocked mark they had.
            if (grid[i][j].Usable) cells[j]->SetBlocked(grid[i][j].Blocked);
        }
    }
}

// With cellsCount.y = 5 the row at index 4 is tested, and one road cell in it is enough to bring
// in a row at index 5. A field with fewer views than that is left alone.
void MineController::CheckForMoving() {
    const int bottom = parts.cellsCount.y - 1;
    if (bottom < 0 || bottom >= static_cast<int>(rowList.size())) return;
    const auto& cells = rowList[static_cast<std::size_t>(bottom)]->GetCells();
    if (std::none_of(cells.begin(), cells.end(), [](const UIMineCell* c) { return c->IsRoad(); })) return;
    Player* player = ThePlayer();
    if (player == nullptr) return;
    MineFieldGeneration(*parts.tables, parts.cellsCount, *random)
        .GenerateNewRow(player->RowInfos, parts.cellsCount.y, false);
    // The record must be generated first, as the view is initialised from it. The marks are then
    // renewed so that the new row is included before anything slides.
    InitNewRow(parts.cellsCount.y);
    CheckRoad();
    CheckBlockedCells();
    MoveCells();
}

// Sets the flag, resets the count and starts every row, the incoming one too. Only the top row
// gets true: it is the one OnRowsMoved drops.
void MineController::MoveCells() {
    isRowsMoving = true;
    movedRowCount = 0;
    if (tool != nullptr) tool->StopHighlight();
    movingHandles.clear();
    for (std::size_t i = 0; i < rowList.size(); ++i) {
        UIMineRow* row = rowList[i];
        row->Move(i == 0);
        const auto handle = row->OnMovingFinished.Subscribe([this](UIMineRow& r) { OnRowMovingFinishedHandler(r); });
        movingHandles.emplace_back(row, handle);
    }
}

// Each row is unsubscribed as it stops, or the next scroll would count it twice. With 5 rows and
// the incoming one, the sixth call ends the scroll.
void MineController::OnRowMovingFinishedHandler(UIMineRow& row) {
    auto it = std::find_if(movingHandles.begin(), movingHandles.end(), [&row](const auto& p) { return p.first == &row; });
    if (it != movingHandles.end()) {
        row.OnMovingFinished.Unsubscribe(it->second);
        movingHandles.erase(it);
    }
    movedRowCount += 1;
    if (movedRowCount >= static_cast<int>(rowList.size())) OnRowsMoved();
}

// The flag is cleared first because the closing check may start another scroll at once, when the
// road already reaches the new bottom row. Index 0 leaves both lists together, and
// DowngradeRowsIndex follows so that the saved rows are renumbered before the save.
void MineController::OnRowsMoved() {
    isRowsMoving = false;
    Player* player = ThePlayer();
    if (player == nullptr) return;
    IncDeepLevel();
    if (!player->RowInfos.empty()) player->RowInfos.erase(player->RowInfos.begin());
    if (!rowList.empty()) rowList.erase(rowList.begin());
    player->DowngradeRowsIndex();
    Save();
    CheckForMoving();
}

void MineController::InitCells() {
    const Player* player = ThePlayer();
    if (player == nullptr) return;
    for (int i = 0; i < static_cast<int>(player->RowInfos.size()); ++i) InitNewRow(i);
}

void MineController::IncDeepLevel() {
    Player* player = ThePlayer();
    if (player == nullptr) return;
    player->DeepAmount += 1;
    RefreshDeepLevel();
}

void MineController::RefreshDeepLevel() {
    const Player* player = ThePlayer();
    // A DeepAmount of 12 reads "12m".
    if (parts.deepLabel != nullptr && player != nullptr) parts.deepLabel->SetText(Format("{0}m", player->DeepAmount));
}

// Null for an id outside the field. An id should not be kept across a scroll: what was row 1 is
// then row 0.
UIMineCell* MineController::CellAt(CellId id) const {
    if (id.Row < 0 || id.Row >= static_cast<int>(rowList.size())) return nullptr;
    const auto& cells = rowList[static_cast<std::size_t>(id.Row)]->GetCells();
    if (id.Column < 0 || id.Column >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<std::size_t>(id.Column)];
}

void MineController::Update(float) {
    // Handled before the checks below, so the repeated save is written even when there is no pick
    // bar to update.
    if (saveDue) {
        saveDue = false;
        if (SaveController* save = SaveController::Instance()) save->Save();
    }
    if (!started || parts.resourceViewBar == nullptr || parts.balance == nullptr) return;
    const Player* player = ThePlayer();
    if (player == nullptr) return;
    if (std::optional<std::string> text = PickRefillText(*player, *parts.balance, pickTimer)) {
        parts.resourceViewBar->ShowInfo(*text);
    }
}

void MineController::OnDestroy() {
    // The rows go with the scene; their subscriptions die with them.
    movingHandles.clear();
    // Unsubscribes only if the same player is still current; a player that has been replaced is
    // not touched through the old pointer.
    if (walletPlayer != nullptr && walletPlayer == ThePlayer()) walletPlayer->Wallet.OnChange.Unsubscribe(walletHandle);
    walletPlayer = nullptr;
    // A screen whose Init did not finish has set up no field, so it saves nothing on the way out.
    if (started) {
        if (SaveController* save = SaveController::Instance()) save->Save();
    }
}

}  // namespace cv
