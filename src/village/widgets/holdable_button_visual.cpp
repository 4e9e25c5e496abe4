/*
 * Stores the interactable and pressed states and pushes them to whichever parts are wired. Parts
 * may be null, so state and colours can be set before SetParts, which replays them. The colour
 * setters go back through SetInteractable to repaint.
 */
#include "village/widgets/holdable_button_visual.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace cv {

void HoldableButtonVisual::SetParts(Graphic* bg, Graphic* fg, RectTransform* contentRect,
                                    CanvasGroup* group) {
    background = bg;
    foreground = fg;
    content = contentRect;
    contentCanvasGroup = group;
    SetInteractable(isInteractable);
    SetPressed(isPressed);
}

void HoldableButtonVisual::SetInteractable(bool value) {
    isInteractable = value;
    // Disabling also releases a press, so the face comes back and the content rises. Enabling
    // again does not restore the press.
    if (!value) SetPressed(false);
    ApplyColors();
    if (contentCanvasGroup != nullptr) contentCanvasGroup->SetAlpha(value ? 1.0f : 0.5f);
}

void HoldableButtonVisual::SetPressed(bool pressed) {
    isPressed = pressed;
    // Deactivating the node, rather than just the graphic, hides its children too.
    if (foreground != nullptr) foreground->node()->SetActive(!pressed);
    if (content != nullptr) content->SetAnchoredPositionY(pressed ? -pressedYOffset : 0.0f);
}

void HoldableButtonVisual::SetNormalColor(Color value) {
    normalColor = value;
    SetInteractable(isInteractable);
}

void HoldableButtonVisual::SetDisabledColor(Color value) {
    disabledColor = value;
    SetInteractable(isInteractable);
}

void HoldableButtonVisual::ApplyColors() {
    const Color c = isInteractable ? normalColor : disabledColor;
    if (foreground != nullptr) foreground->SetColor(c);
    if (background != nullptr) background->SetColor(c);
}

}  // namespace cv
