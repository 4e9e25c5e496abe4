/*
 * Builds the button from back to front: a darkened base, a raised face, then the content with its
 * label and optional icon. The press depth comes from the visual's PressedYOffset and sizes the
 * layers, so that the content drops exactly onto the base when HoldableButtonVisual moves it. Both
 * components sit on the root node, and the visual gets its colours and parts before the button
 * receives it.
 */
#include "village/widgets/holdable_button_builder.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

// Unlike pill::Rounded, this leaves the raycast flag as the component set it, so the purely
// decorative layers have to switch it off themselves.
RoundedRect* AddRounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    return shape;
}

}  // namespace

HoldableButton* MakeHoldableButton(Node* parent, std::string name, std::string label, Vec2 anchor,
                                   Vec2 position, Vec2 size, const HoldableButtonLook& look) {
    RectTransform* root = ui::MakeFixed(parent, std::move(name), anchor, position, size);
    auto* button = root->node()->AddComponent<HoldableButton>();
    auto* visual = root->node()->AddComponent<HoldableButtonVisual>();
    // Read once, so changing the visual's offset later moves the content differently but does not
    // resize these layers. With a height of 116 and the default 16, the base spans 0 to 100 and
    // the face 16 to 116.
    const float offset = visual->PressedYOffset();

    // The base: the button's colour darkened by a shade on top of it.
    RoundedRect* background = AddRounded(root->node(), "Background", look.Normal, look.Radius);
    background->GetRectTransform()->Stretch(0.0f, 0.0f, 0.0f, offset);
    RoundedRect* shade =
        AddRounded(background->node(), "Shade", Color{0.18f, 0.08f, 0.02f, 0.3f}, look.Radius);
    shade->SetRaycastTarget(false);

    RoundedRect* foreground = AddRounded(root->node(), "Foreground", look.Normal, look.Radius);
    foreground->GetRectTransform()->Stretch(0.0f, offset, 0.0f, 0.0f);
    RoundedRect* gloss =
        AddRounded(foreground->node(), "Gloss", Color{1.0f, 1.0f, 1.0f, 0.16f}, look.Radius * 0.8f);
    // The gloss covers the upper half of the face. As a child of the foreground it disappears
    // together with it during a press.
    gloss->GetRectTransform()->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    gloss->GetRectTransform()->SetOffsets({10.0f, 0.0f}, {-10.0f, -8.0f});
    gloss->SetRaycastTarget(false);

    // Content sits over the raised face at anchored y 0 and sinks by the offset when pressed.
    RectTransform* content = ui::MakeRect(root->node(), "Content");
    content->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Pivoting at the top makes the shortened content hang from the root's upper edge, level with
    // the face. Moving it down by the offset then lines it up with the base.
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, -offset});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* group = content->node()->AddComponent<CanvasGroup>();

    const bool hasIcon = !look.Icon.empty();
    // At height 116 and offset 16 the icon is 62 wide and spans x 28 to 90; the label then starts
    // at 98, leaving a gap of 8.
    const float iconSize = (size.y - offset) * 0.62f;
    if (hasIcon) {
        Image* icon = ui::MakeIcon(content->node(), "Icon", look.Icon);
        ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {28.0f + iconSize * 0.5f, 0.0f},
                  {iconSize, iconSize});
    }
    Text* text = ui::MakeLabel(content->node(), "Label", std::move(label), look.FontSize, palette::White,
                               TextAnchor::MiddleCenter, true);
    text->SetOutline(true);
    text->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    text->SetWrap(false);
    if (hasIcon) text->GetRectTransform()->Stretch(36.0f + iconSize, 0.0f, 20.0f, 0.0f);

    // The parts are still null here, so the colours are only stored; SetParts paints them.
    visual->SetNormalColor(look.Normal);
    visual->SetDisabledColor(look.Disabled);
    visual->SetParts(background, foreground, content, group);
    button->SetVisual(visual);
    return button;
}

}  // namespace cv
