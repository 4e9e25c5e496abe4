/*
 * Turns pointer and frame events into clicks: a press clicks on release, unless holding it has
 * already made Update click. OnPointerDown arms the press and its countdown, Update runs the
 * countdown, and OnPointerUp decides whether the release still counts. Interactability is worked
 * out anew each time from the own flag and the canvas groups, and RefreshVisual passes the result
 * to the visual. Enabling and disabling both clear the press and the hint time.
 */
#include "village/widgets/holdable_button.h"

#include <cctype>

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/tooltip_view_controller.h"

namespace cv {
namespace {

bool IsBlank(const std::string& text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

void HoldableButton::SetVisual(HoldableButtonVisual* value) {
    visual = value;
    RefreshVisual();
}

void HoldableButton::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    RefreshVisual();
}

bool HoldableButton::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(node());
}

void HoldableButton::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        pressed = true;
        isHolding = false;
        holdTime = startHoldDelay;
        if (visual != nullptr) visual->SetPressed(true);
        return;
    }
    // A press on a locked button shows the hint and reports a disabled click, but doesn't arm the
    // press.
    hintShownTime = HintShowTime;
    ShowHint();
    onDisabledClick(*this);
}

void HoldableButton::OnPointerUp(PointerEventData& eventData) {
    // A press that already repeated gives no extra click on release, and neither does one that
    // became a drag.
    const bool fire = pressed && IsInteractable() && !isHolding && !eventData.Dragging;
    ResetPress();
    RefreshVisual();
    // After the reset, so a handler that hides or rebuilds the button sees it released.
    if (fire) onClick(*this);
}

void HoldableButton::Update(float dt) {
    // A group above may have locked or freed the subtree since the last frame.
    if (visual != nullptr && visual->IsInteractable() != IsInteractable()) RefreshVisual();
    if (hintShownTime > 0.0f) {
        hintShownTime -= dt;
        if (hintShownTime <= 0.0f) {
            hintShownTime = 0.0f;
            RefreshVisual();
        }
    }
    // Locking drops a press in progress, so unlocking under the finger doesn't resume it.
    if (!IsInteractable()) {
        pressed = false;
        holdTime = 0.0f;
        return;
    }
    if (pressed && isHoldeable) {
        holdTime -= dt;
        if (holdTime <= 0.0f) {
            // Set rather than added to, so a long frame gives one click, not several.
            holdTime = holdDelay;
            isHolding = true;
            onClick(*this);
        }
    }
}

void HoldableButton::OnEnable() {
    ResetPress();
    hintShownTime = 0.0f;
    RefreshVisual();
}

void HoldableButton::OnDisable() {
    ResetPress();
    hintShownTime = 0.0f;
}

void HoldableButton::ResetPress() {
    pressed = false;
    isHolding = false;
    holdTime = 0.0f;
}

void HoldableButton::RefreshVisual() {
    if (visual == nullptr) return;
    const bool on = IsInteractable();
    if (visual->IsInteractable() != on) visual->SetInteractable(on);
    visual->SetPressed(pressed && on);
}

void HoldableButton::ShowHint() {
    if (IsBlank(disabledHint)) return;
    TooltipViewController::Show(node()->GetRectTransform(), disabledHint, "", HintWidth, HintHeight,
                                HintHideAfter);
}

}  // namespace cv
