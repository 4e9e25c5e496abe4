/*
 * Lays out the mine screen and connects it to its controller. RegisterMineScene stores a builder
 * under the scene's name, and BuildMineScene does the work when that builder runs. The helpers
 * create the depth panel, field and exit button and return just the piece needed later. Those
 * pieces are gathered in MineController::Parts and handed over together, after which the exit
 * button is subscribed.
 */
#include "mine/mine_scene.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "mine/mine_controller.h"
#include "mine/mine_look.h"
#include "mine/mine_row_builder.h"
#include "mine/mine_tables.h"
#include "mine/mine_tool_button_builder.h"
#include "mine/ui_mine_tool_button.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/resource_view_bar.h"

namespace cv {
namespace {

// The top edge of the field's frame, measured down from the top of the canvas.
constexpr float FieldTop = -385.0f;  // below the shared resource bars and the depth
constexpr float FieldPadding = 18.0f;
constexpr Vec2 ToolButtonSize{200.0f, 200.0f};
// The gap between the canvas bottom and the lower edge of the buttons. They are placed by their
// centres, so half the height is added: 70 + 100 = 170.
constexpr float ToolRowY = 70.0f;

// Returns the depth value's label, not the panel, because the controller needs the text itself.
Text* BuildDepth(Node* canvas) {
    RectTransform* panel = ui::MakePanel(canvas, "Depth", {0.0f, 1.0f}, {220.0f, -205.0f}, {340.0f, 120.0f},
                                         palette::Cocoa, 60.0f);
    Image* icon = ui::MakeIcon(panel->node(), "Icon", "mine");
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {70.0f, 0.0f}, {84.0f, 84.0f});
    Text* caption = ui::MakeLabel(panel->node(), "Caption", "Depth", 30.0f, palette::Peach, TextAnchor::MiddleLeft);
    ui::Place(caption->GetRectTransform(), {0.0f, 0.5f}, {220.0f, 26.0f}, {160.0f, 40.0f});
    ui::Localize(caption, "mine_depth");
    Text* depth = ui::MakeLabel(panel->node(), "deepLabel", "6m", 52.0f, palette::White, TextAnchor::MiddleLeft, true);
    depth->SetOutline(true);
    depth->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    ui::Place(depth->GetRectTransform(), {0.0f, 0.5f}, {220.0f, -16.0f}, {160.0f, 60.0f});
    return depth;
}

// For 6 by 7 cells of 160 the inner area is 960 by 1120 and the frame 996 by 1156. The frame's
// centre lies at -385 - 560 - 18 = -963, which puts its top edge exactly at FieldTop.
RectTransform* BuildField(Node* canvas, MineFieldSize size) {
    const Vec2 inner{mine_look::CellSize * static_cast<float>(size.x), mine_look::CellSize * static_cast<float>(size.y)};
    RectTransform* frame = ui::MakePanel(canvas, "Field", {0.5f, 1.0f}, {0.0f, FieldTop - inner.y * 0.5f - FieldPadding},
                                         {inner.x + 2.0f * FieldPadding, inner.y + 2.0f * FieldPadding},
                                         mine_look::Rock, 40.0f);
    RectTransform* window = ui::MakeFixed(frame->node(), "rowsContainer", {0.5f, 0.5f}, {0.0f, 0.0f}, inner);
    // The row generated below the window stays hidden until it slides in.
    window->node()->AddComponent<RectMask2D>();
    // Rows must be parented to this masked window, not to the frame, or they would show over the
    // padding while sliding.
    return window;
}

// Icon over a short caption, like the village screen's navigation buttons.
HoldableButton* BuildExitButton(Node* canvas) {
    HoldableButtonLook look;
    look.Normal = palette::Leaf;
    look.Radius = 40.0f;
    HoldableButton* exit = MakeHoldableButton(canvas, "OnExitClick", "", {0.5f, 0.0f},
                                              {370.0f, ToolRowY + ToolButtonSize.y * 0.5f}, {200.0f, 200.0f}, look);
    exit->SetHoldeable(false);
    Node* content = exit->Visual()->Content()->node();
    // The button was made with an empty caption and its own label is switched off, since an icon
    // and a separate caption take its place.
    if (Node* empty = content->Find("Label")) empty->SetActive(false);
    Image* icon = ui::MakeIcon(content, "Icon", "village");
    ui::Place(icon->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -74.0f}, {100.0f, 100.0f});
    Text* caption = ui::MakeLabel(content, "Caption", "Village", 34.0f, palette::White, TextAnchor::MiddleCenter, true);
    caption->SetOutline(true);
    caption->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    caption->SetWrap(false);
    ui::Place(caption->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 40.0f}, {190.0f, 46.0f});
    ui::Localize(caption, "mine_exit");
    return exit;
}

}  // namespace

void RegisterMineScene(SceneManager& scenes, const Balance* balance) {
    // The pointer is captured as it is and read when the scene is built, so the balance must
    // outlive the registration.
    scenes.Register(MineSceneName, [balance](Scene& scene) { BuildMineScene(scene, balance); });
}

void BuildMineScene(Scene& scene, const Balance* balance) {
    Node* canvasNode = ui::MakeCanvas(scene, "MineCanvas", 10);
    ShapeGraphic* backdrop = ui::MakeShape(canvasNode, "Backdrop", ShapeKind::VerticalGradient, palette::Cocoa);
    backdrop->SetGradient(Color::Rgb(0x6B4A33), Color::Rgb(0x24180F));
    // The backdrop is decoration and must not take part in hit tests.
    backdrop->SetRaycastTarget(false);

    // One size feeds the field's frame, the row template and the controller. They have to agree,
    // or rows would not fit the window.
    const MineFieldSize size;
    Text* deepLabel = BuildDepth(canvasNode);
    ResourceViewBar* pickBar =
        MakeResourceViewBar(canvasNode, ResourceId::Pick, {1.0f, 1.0f}, {-230.0f, -205.0f}, {330.0f, 110.0f});
    pickBar->node()->SetName("pickBar");
    RectTransform* rows = BuildField(canvasNode, size);

    Node* tools = ui::MakeRect(canvasNode, "Tools")->node();
    std::vector<UIMineToolButton*> toolButtons;
    const MineToolType order[] = {MineToolType::Pick, MineToolType::Drill, MineToolType::Explosives};
    // Tool centres fall at -345, -115 and 115. With buttons 200 wide that leaves gaps of 30, and
    // the last one ends at 215, clear of the exit button that starts at 270.
    float x = -345.0f;
    for (MineToolType type : order) {
        toolButtons.push_back(BuildMineToolButton(tools, type, {x, ToolRowY + ToolButtonSize.y * 0.5f}, ToolButtonSize));
        x += 230.0f;
    }
    HoldableButton* exit = BuildExitButton(canvasNode);
    Text* hint = ui::MakeLabel(canvasNode, "Hint", "Drag a tool onto the rock to dig", 36.0f, palette::Peach);
    // The hint's centre sits at 70 + 200 + 48 = 318, above the row of buttons.
    ui::Place(hint->GetRectTransform(), {0.5f, 0.0f}, {0.0f, ToolRowY + ToolButtonSize.y + 48.0f}, {960.0f, 60.0f});
    ui::Localize(hint, "mine_hint");

    Node* controllerNode = scene.CreateNode("MineController");
    auto* controller = controllerNode->AddComponent<MineController>();
    MineController::Parts parts;
    parts.balance = balance;
    // This can be null when the tables did not load; the screen is built all the same.
    parts.tables = MineTables();
    parts.cellsCount = size;
    parts.uiRoot = canvasNode->GetComponent<Canvas>();
    parts.toolButtons = toolButtons;
    // The column count is copied into the lambda because the controller keeps the template after
    // this function, and its local size, are gone.
    parts.rowTemplate = [columns = size.x](RectTransform* container) {
        return BuildMineRow(container, columns, mine_look::CellSize);
    };
    parts.rowsContainer = rows;
    parts.deepLabel = deepLabel;
    parts.resourceViewBar = pickBar;
    controller->SetParts(parts);
    // The handler holds a bare controller pointer, so the button must not fire once the controller
    // is destroyed.
    exit->OnClick().Subscribe([controller](HoldableButton&) { controller->OnExitClick(); });
}

}  // namespace cv
