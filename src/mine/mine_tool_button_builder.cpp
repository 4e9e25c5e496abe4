/*
 * Builds one tool button out of a focus frame, a standard button, a draggable icon and a count
 * badge. The pieces are handed to a UIMineToolButton on the button's own node, which then receives
 * the clicks. The frame is a sibling of the button, not a child, so it shares the button's anchor
 * and position and is made first to lie behind it.
 */
#include "mine/mine_tool_button_builder.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "mine/ui_mine_tool_button.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"

namespace cv {
namespace {

// The text ends up in node names, such as tool_Pick and tool_Pick_focus, so changing it renames
// nodes.
const char* ToolName(MineToolType type) {
    switch (type) {
        case MineToolType::Drill: return "Drill";
        case MineToolType::Pick: return "Pick";
        case MineToolType::Explosives: return "Explosives";
        default: return "None";
    }
}

}  // namespace

UIMineToolButton* BuildMineToolButton(Node* parent, MineToolType type, Vec2 position, Vec2 size) {
    const std::string name = std::string("tool_") + ToolName(type);
    // The frame sits behind the button and shows around it while the tool is selected.
    RectTransform* focus = ui::MakePanel(parent, name + "_focus", {0.5f, 0.0f}, position,
                                         {size.x + 28.0f, size.y + 28.0f}, palette::Honey, 48.0f);

    HoldableButtonLook look;
    look.Normal = palette::Bark;
    look.Radius = 40.0f;
    HoldableButton* button = MakeHoldableButton(parent, name, "", {0.5f, 0.0f}, position, size, look);
    button->SetHoldeable(false);
    Node* buttonNode = button->node();
    // The standard button's text label is switched off because the icon stands for the tool.
    if (Node* label = buttonNode->Find("Label")) label->SetActive(false);

    // The dragged part is smaller than the button and sits 10 units above its centre: a 200 button
    // gives 124 by 124.
    RectTransform* drag = ui::MakeFixed(buttonNode, "dragDropObject", {0.5f, 0.5f}, {0.0f, 10.0f},
                                        {size.x * 0.62f, size.y * 0.62f});
    ui::MakeIcon(drag->node(), "Icon", "");
    // The drag component goes on the icon's parent, so the icon moves along with it.
    auto* dragDrop = drag->node()->AddComponent<DragDropMineTool>();

    // The count badge in the top-right corner, over the icon.
    RectTransform* badge =
        ui::MakeFixed(buttonNode, "Count", {1.0f, 1.0f}, {-18.0f, -18.0f}, {92.0f, 66.0f});
    // The radius is half the badge's height of 66, which makes its ends fully round.
    ui::MakeShape(badge->node(), "Badge", ShapeKind::Box, palette::Terracotta, 33.0f);
    Text* count = ui::MakeLabel(badge->node(), "countLabel", "0", 40.0f, palette::White, TextAnchor::MiddleCenter, true);
    count->SetOutline(true);
    count->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});

    auto* view = buttonNode->AddComponent<UIMineToolButton>();
    UIMineToolButton::Parts parts;
    parts.type = type;
    parts.countLabel = count;
    parts.focus = focus->node();
    parts.dragDropObject = dragDrop;
    view->SetParts(parts);
    // The view shares a node with the button, so the bare pointer in the handler lives as long as
    // the button's node does.
    button->OnClick().Subscribe([view](HoldableButton&) { view->OnButtonClick(); });
    // The button starts unselected, so the frame is hidden until the view shows it.
    focus->node()->SetActive(false);
    return view;
}

}  // namespace cv
