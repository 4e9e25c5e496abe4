/*
 * Keeps a colour, an interactable flag and a pressed flag, and turns them into the look of a
 * two-layer button. The setters and pointer handlers change that state and then call Refresh, the
 * one place that paints and moves the parts. MakeShellButton builds the nodes, base first and face
 * over it, then adds the component and wires the parts in.
 */
#include "shell/shell_button.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

void ShellButton::SetParts(RectTransform* faceRt, ShapeGraphic* fill, ShapeGraphic* baseShape, Text* text) {
    face = faceRt;
    faceFill = fill;
    base = baseShape;
    label = text;
    Refresh();
}

void ShellButton::SetColor(Color value) {
    color = value;
    Refresh();
}

void ShellButton::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    // A button switched off in mid-press would otherwise stay sunk and still count as pressed.
    if (!interactable) pressed = false;
    Refresh();
}

void ShellButton::OnPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed = true;
    Refresh();
}

void ShellButton::OnPointerUp(PointerEventData&) {
    pressed = false;
    Refresh();
}

void ShellButton::OnPointerClick(PointerEventData& eventData) {
    if (!interactable || eventData.Dragging) return;
    OnClick();
}

void ShellButton::OnDisable() {
    // A button disabled under a finger comes back raised, without waiting for a release.
    pressed = false;
    Refresh();
}

// Skips parts that are still null, so it can run before SetParts, as it does from SetColor in
// MakeShellButton.
void ShellButton::Refresh() {
    const Color shown = interactable ? color : palette::Disabled;
    if (faceFill != nullptr) faceFill->SetColor(shown);
    if (base != nullptr) base->SetColor(Darker(shown, 0.72f));
    // The face is PressDepth shorter than the button: raised it shows the base's lower edge,
    // pressed it covers the base.
    if (face != nullptr) face->SetAnchoredPosition({0.0f, (pressed ? -0.5f : 0.5f) * PressDepth});
    if (label != nullptr) label->SetColor(interactable ? palette::White : Color{1, 1, 1, 0.8f});
}

ShellButton* MakeShellButton(Node* parent, std::string name, std::string text, Vec2 anchor, Vec2 position,
                             Vec2 size, Color color, float fontSize) {
    RectTransform* root = ui::MakeFixed(parent, std::move(name), anchor, position, size);
    const float radius = size.y * 0.3f;
    ShapeGraphic* base = ui::MakeShape(root->node(), "Base", ShapeKind::Box, color, radius);
    base->GetRectTransform()->Stretch(0.0f, 0.0f, 0.0f, ShellButton::PressDepth);
    RectTransform* face = ui::MakeRect(root->node(), "Face");
    face->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With a 120-unit button the face is 110 tall: raised it spans 10 to 120 from the bottom,
    // pressed 0 to 110, which is the base's own span.
    face->SetSizeDelta({0.0f, -ShellButton::PressDepth});
    ShapeGraphic* fill = ui::MakeShape(face->node(), "Fill", ShapeKind::Box, color, radius);
    Text* label = ui::MakeLabel(face->node(), "Label", std::move(text), fontSize, palette::White,
                                TextAnchor::MiddleCenter, true);
    label->SetShadow(true);
    auto* button = root->node()->AddComponent<ShellButton>();
    button->SetColor(color);
    button->SetParts(face, fill, base, label);
    return button;
}

}  // namespace cv
