/*
 * Keeps one cell's state, copied from its saved record by Init, and shows it through parts that
 * may each be left unwired. Taps and drops take one path: the cell hands its id to the controller.
 * A hit comes in through OnDamaged, which updates the state, reports the new damage or the opening
 * to the controller and then redraws. Init has to run first, since it sets the id, the damage
 * limit and the controller that the other methods use.
 */
#include "mine/ui_mine_cell.h"

#include "economy/mine_resources_info.h"
#include "engine/draw/particle_burst.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "mine/mine_controller.h"
#include "mine/mine_look.h"

namespace cv {

std::string UIMineCell::NodeName(CellId id) {
    return "cell_" + std::to_string(id.Row) + "_" + std::to_string(id.Column);
}

void UIMineCell::Init(MineController* controller, const CellInfo& cellInfo) {
    mineController = controller;
    id = CellId{cellInfo.RowId, cellInfo.ColumnId};
    node()->SetName(NodeName(id));
    cellStateType = cellInfo.CellStateType;
    damageCount = cellInfo.Damage;
    // Material and bonus are taken from the record only for a usable cell; in the other states
    // both become None, so nothing of them is drawn.
    if (cellStateType == CellStateType::Usable) {
        cellMaterialType = cellInfo.CellMaterialType;
        cellBonusType = cellInfo.CellBonusType;
        const MineResourcesInfo* tables = controller != nullptr ? controller->Tables() : nullptr;
        const CellMaterialInfo* material = tables != nullptr ? tables->GetCellMaterialInfo(cellMaterialType) : nullptr;
        // Without tables or a matching material the limit is 0, and then the first hit already
        // opens the cell.
        maxDamage = material != nullptr ? material->MaxDamage : 0;
    } else {
        cellMaterialType = cv::CellMaterialType::None;
        cellBonusType = cv::CellBonusType::None;
    }
    isRoad = false;
    // Cleared before RefreshGraphics, which picks the tint from this flag.
    isBlocked = false;
    if (parts.roadImage != nullptr) parts.roadImage->SetActive(false);
    RefreshGraphics();
    SetHighlighterEnabled(false);
}

void UIMineCell::RefreshGraphics() {
    const bool usable = cellStateType == CellStateType::Usable;
    const MineResourcesInfo* tables = mineController != nullptr ? mineController->Tables() : nullptr;
    if (parts.materialImage != nullptr) {
        const CellMaterialInfo* material = tables != nullptr ? tables->GetCellMaterialInfo(cellMaterialType) : nullptr;
        parts.materialImage->SetIcon(material != nullptr ? material->icon : std::string());
        Node* holder = parts.materialTile != nullptr ? parts.materialTile->node() : parts.materialImage->node();
        holder->SetActive(usable);
    }
    if (parts.materialTile != nullptr) parts.materialTile->SetColor(mine_look::TileColour(cellMaterialType));
    // Cracks show only between the first hit and the last: with a limit of 3 they are drawn at
    // damage 1 and 2, but not at 0 or 3. A cell with a limit of 1 goes from whole to open without
    // them.
    if (parts.crackImage != nullptr) parts.crackImage->SetActive(usable && damageCount > 0 && damageCount < maxDamage);
    if (parts.bonusImage != nullptr) {
        const bool shown = usable && cellBonusType != cv::CellBonusType::None;
        const CellBonusInfo* bonus = tables != nullptr ? tables->GetCellBonusInfo(cellBonusType) : nullptr;
        parts.bonusImage->SetIcon(bonus != nullptr ? bonus->icon : std::string());
        parts.bonusImage->node()->SetActive(shown);
    }
    ApplyTint(isBlocked ? blockedColor : Color::White());
    SetHighlighterEnabled(false);
}

void UIMineCell::SetHighlighterEnabled(bool value) {
    if (parts.highlighter != nullptr) parts.highlighter->SetActive(value);
}

bool UIMineCell::IsHighlighted() const { return parts.highlighter != nullptr && parts.highlighter->ActiveSelf(); }

// Adds one point of damage, or jumps straight to the limit for a full hit. With a limit of 3 and
// damage 1, a plain hit reports 2 to the controller, and the next one reaches 3 and opens the
// cell; a full hit opens it at once.
void UIMineCell::OnDamaged(bool isFullDamage) {
    const int damage = isFullDamage ? maxDamage : damageCount + 1;
    damageCount = damage;
    if (damage < maxDamage) {
        if (mineController != nullptr) mineController->DamageCell(id, damage);
    } else {
        // The state changes before the controller is told, so OpenCell receives a cell that is
        // already open. Its material and bonus types keep their values and can still be read
        // there.
        cellStateType = CellStateType::Open;
        if (mineController != nullptr) mineController->OpenCell(*this);
        if (parts.openFX != nullptr) parts.openFX->Play();
    }
    RefreshGraphics();
}

void UIMineCell::SetRoad() {
    isRoad = true;
    if (parts.roadImage != nullptr) parts.roadImage->SetActive(true);
}

// The flag is stored as well as drawn, so that a later RefreshGraphics applies the same tint
// again.
void UIMineCell::SetBlocked(bool value) {
    isBlocked = value;
    ApplyTint(value ? blockedColor : Color::White());
}

// The tile has a colour of its own, so the tint is multiplied into it channel by channel: white
// leaves it as it is, and a blocked red of 0.52 turns a tile red of 0.5 into 0.26.
void UIMineCell::ApplyTint(Color colour) {
    if (parts.materialImage != nullptr) parts.materialImage->SetColor(colour);
    if (parts.materialTile != nullptr) {
        const Color base = mine_look::TileColour(cellMaterialType);
        parts.materialTile->SetColor({base.r * colour.r, base.g * colour.g, base.b * colour.b, base.a * colour.a});
    }
}

void UIMineCell::DowngradeRowIndex() {
    id.Row -= 1;
    node()->SetName(NodeName(id));
}

void UIMineCell::OnCellClick() {
    // Ids are renumbered only when a slide ends, so a click during it would carry a row number
    // about to change.
    if (mineController == nullptr || mineController->IsRowsMoving()) return;
    mineController->OnCellClick(id);
}

void UIMineCell::OnDrop(PointerEventData&) { OnCellClick(); }

void UIMineCell::OnPointerClick(PointerEventData&) { OnCellClick(); }

RectTransform* UIMineCell::Rect() const { return node()->GetRectTransform(); }

}  // namespace cv
