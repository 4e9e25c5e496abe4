/*
 * Shows how many units of a tool are left and turns a drag of its icon into previews on the field.
 * The start of a drag selects the tool and lets the pointer through the icon, each move shifts the
 * icon and passes the cell under the pointer to the controller, and the end puts the icon back and
 * clears the preview. Using the tool is not done here: the cell that receives the drop reports it.
 * SetParts must come before Init, which looks up the tool by the type given there.
 */
#include "mine/ui_mine_tool_button.h"

#include "common/format.h"
#include "economy/mine_resources_info.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "mine/mine_controller.h"
#include "mine/ui_mine_cell.h"

namespace cv {

void DragDropMineTool::Init(const std::string& iconId) {
    if (icon == nullptr) icon = node()->GetComponentInChildren<Image>(true);
    if (icon != nullptr) icon->SetIcon(iconId);
    group = node()->GetComponent<CanvasGroup>();
    // The group is added when the node has none, so dragging works without one being set up
    // beforehand.
    if (group == nullptr) group = node()->AddComponent<CanvasGroup>();
}

void DragDropMineTool::OnBeginDrag() {
    // Otherwise the icon itself would be the node under the pointer, and OnDrag would find no cell
    // beneath it.
    if (group != nullptr) group->SetBlocksRaycasts(false);
}

void DragDropMineTool::OnEndDrag() {
    if (group != nullptr) group->SetBlocksRaycasts(true);
}

RectTransform* DragDropMineTool::Rect() const { return node()->GetRectTransform(); }

void UIMineToolButton::Init(MineController* controller) {
    mineController = controller;
    const MineResourcesInfo* tables = controller != nullptr ? controller->Tables() : nullptr;
    const MineToolInfo* info = tables != nullptr ? tables->GetMineToolInfo(parts.type) : nullptr;
    RefreshCount();
    SetActive(count > 0);
    if (parts.dragDropObject != nullptr) parts.dragDropObject->Init(info != nullptr ? info->icon : std::string());
}

void UIMineToolButton::Refresh() {
    RefreshCount();
    SetActive(count > 0);
}

// Works from the count last read by RefreshCount and does not ask the controller again, unlike
// Refresh.
void UIMineToolButton::RefreshActivity() { SetActive(count > 0); }

void UIMineToolButton::RefreshCount() {
    count = mineController != nullptr ? mineController->GetToolCount(parts.type) : 0;
    if (parts.countLabel != nullptr) parts.countLabel->SetText(Format("{0}", count));
}

void UIMineToolButton::SetFocus(bool value) {
    if (parts.focus != nullptr) parts.focus->SetActive(value);
}

bool UIMineToolButton::IsFocused() const { return parts.focus != nullptr && parts.focus->ActiveSelf(); }

// Switches only the draggable icon. The button and its count label stay, so a count of 0 is still
// shown.
void UIMineToolButton::SetActive(bool value) {
    if (parts.dragDropObject != nullptr) parts.dragDropObject->node()->SetActive(value);
}

void UIMineToolButton::OnButtonClick() {
    if (mineController != nullptr) mineController->SetTool(parts.type);
}

void UIMineToolButton::OnBeginDrag(PointerEventData&) {
    // The tool is selected before the first move, because HighlightCell is given only a cell and
    // not the tool to preview.
    OnButtonClick();
    if (parts.dragDropObject != nullptr) parts.dragDropObject->OnBeginDrag();
}

void UIMineToolButton::OnDrag(PointerEventData& eventData) {
    if (parts.dragDropObject == nullptr || mineController == nullptr) return;
    RectTransform* rt = parts.dragDropObject->Rect();
    // The pointer's movement is divided by the interface scale to keep the icon under it: 30 units
    // of movement at a scale of 1.5 shift it by 20. A scale of 0 or less counts as 1, which avoids
    // dividing by zero.
    const float scale = mineController->UiScale() > 0.0f ? mineController->UiScale() : 1.0f;
    rt->SetAnchoredPosition(rt->AnchoredPosition() + eventData.Delta * (1.0f / scale));
    Node* under = eventData.PointerCurrentRaycast;
    // The node that was hit may be a part of the cell, so its parents are searched too. Off the
    // field this gives null, which is passed on as no cell.
    UIMineCell* cell = under != nullptr ? under->GetComponentInParent<UIMineCell>() : nullptr;
    mineController->HighlightCell(cell);
}

void UIMineToolButton::OnEndDrag(PointerEventData&) {
    if (parts.dragDropObject == nullptr) return;
    parts.dragDropObject->OnEndDrag();
    // OnDrag adds up movements, so the position is reset for the next drag to start from the
    // icon's own place.
    parts.dragDropObject->Rect()->SetAnchoredPosition({0.0f, 0.0f});
    // A drop outside the field leaves no preview behind.
    if (mineController != nullptr) mineController->HighlightCell(nullptr);
}

}  // namespace cv
