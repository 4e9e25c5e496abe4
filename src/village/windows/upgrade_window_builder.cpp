/*
 * Assembles the node tree of the upgrade window in code and returns the initialised window. The
 * root holds a mover that carries the entrance effect, the mover holds the sheet, and the sheet
 * holds the header and a scrolling viewport in which the panels are stacked. Pieces the window
 * needs later are collected in a Parts value on the way and handed over before Init runs. The
 * header's click handlers capture the window's raw pointer; their buttons sit under the window's
 * own node.
 */
#include "village/windows/upgrade_window_builder.h"

#include <algorithm>

#include "economy/game_data.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/upgrade_window.h"
#include "village/windows/upgrade_window_builder_parts.h"
#include "village/windows/upgrade_window_panel_builders.h"

namespace cv {
namespace {

using namespace upgrade_ui;

// 1040 less a ViewInset of 24 on both sides leaves 992, which is the CardWidth the panel pieces
// are measured for. Change these values together.
constexpr float SheetWidth = 1040.0f;
constexpr float SheetBottom = 20.0f;
constexpr float HeaderHeight = 240.0f;
constexpr float AssignHeight = 136.0f;
constexpr float BottomPadding = 28.0f;
constexpr float ViewInset = 24.0f;

// Pieces made with an empty text or icon are recorded in parts so they can be filled later; fixed
// ones such as the handle and the cross are not.
void BuildHeader(Node* sheet, UpgradeWindow* window, UpgradeWindow::Parts& parts) {
    // A grab handle says "this is a sheet"; tapping the village closes it.
    RoundedRect* handle = Rounded(sheet, "handle", palette::Disabled.WithAlpha(0.55f), 6.0f);
    handle->SetRaycastTarget(false);
    handle->GetRectTransform()->SetFixed({0.5f, 1.0f}, {0.0f, -14.0f}, {120.0f, 12.0f}, {0.5f, 1.0f});

    RoundedRect* tile = Rounded(sheet, "iconTile", palette::Cream, 40.0f);
    tile->SetRaycastTarget(false);
    TopLeft(tile->GetRectTransform(), 32.0f, 38.0f, 170.0f, 170.0f);
    parts.icon = Icon(tile->node(), "icon", "");
    // An inset of 20 on each side of the 170 tile leaves the icon 130 square.
    parts.icon->GetRectTransform()->Stretch(20.0f, 20.0f, 20.0f, 20.0f);

    parts.titleValue = Label(sheet, "titleValue", "", 54.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
    parts.titleValue->SetWrap(false);
    // The title starts 24 past the tile (32 + 170 + 24 = 226) and is 454 wide, so it ends at 680,
    // 24 short of the rank chip's left edge at 704. It does not wrap, so moving the tile or the
    // chip means adjusting this width.
    TopLeft(parts.titleValue->GetRectTransform(), 226.0f, 38.0f, SheetWidth - 226.0f - 360.0f, 70.0f);

    // Tapping the village closes the window too; the cross is there for those who look for it.
    RoundedRect* close = Rounded(sheet, "OnCloseClick", palette::Cream, 48.0f);
    TopRight(close->GetRectTransform(), 24.0f, 24.0f, 96.0f, 96.0f);
    Image* cross = Icon(close->node(), "closeIcon", "close");
    cross->GetRectTransform()->Stretch(24.0f, 24.0f, 24.0f, 24.0f);
    auto* closeButton = close->node()->AddComponent<HoldableButton>();
    closeButton->SetHoldeable(false);
    closeButton->OnClick().Subscribe([window](HoldableButton&) { window->Hide(); });

    RoundedRect* chip = Rounded(sheet, "rankHolder", palette::Honey, 32.0f);
    chip->SetRaycastTarget(false);
    // The close button covers 24 to 120 from the right edge, so 136 leaves a gap of 16 beside it.
    TopRight(chip->GetRectTransform(), 136.0f, 40.0f, 200.0f, 64.0f);
    Image* rankIcon = Icon(chip->node(), "rankIcon", "rank");
    TopLeft(rankIcon->GetRectTransform(), 14.0f, 10.0f, 44.0f, 44.0f);
    parts.rankValue = Label(chip->node(), "rankValue", "", 36.0f, palette::White, TextAnchor::MiddleCenter, true);
    parts.rankValue->SetWrap(false);
    parts.rankValue->SetOutline(true);
    parts.rankValue->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.45f});
    // The left inset of 58 is the rank icon's right edge (14 + 44), which centres the number in
    // the space beside the icon and not across the whole chip.
    parts.rankValue->GetRectTransform()->Stretch(58.0f, 0.0f, 12.0f, 0.0f);
    parts.rankHolder = chip->node();

    parts.descValue = Label(sheet, "descValue", "", 34.0f, palette::Bark, TextAnchor::UpperLeft);
    // 114 + 126 is exactly HeaderHeight, so the text ends where the workers row begins. Label cuts
    // off whatever is taller.
    TopLeft(parts.descValue->GetRectTransform(), 226.0f, 114.0f, SheetWidth - 226.0f - 48.0f, 126.0f);

    // The workers row: how many work here of how many the rank allows, and the way to change it.
    RoundedRect* row = Rounded(sheet, "assignPanel", palette::Cream, 30.0f);
    // The row is 120 tall; the other 16 of AssignHeight are the gap beneath it. The viewport is
    // built with its top at the same HeaderHeight, so a visible row needs the viewport moved down
    // by AssignHeight.
    TopLeft(row->GetRectTransform(), ViewInset, HeaderHeight, SheetWidth - 2.0f * ViewInset, AssignHeight - 16.0f);
    Image* workers = Icon(row->node(), "workersIcon", "worker");
    TopLeft(workers->GetRectTransform(), 24.0f, 20.0f, 80.0f, 80.0f);
    Text* caption = Label(row->node(), "workersCaption", "Workers", 38.0f, palette::Bark);
    TopLeft(caption->GetRectTransform(), 120.0f, 0.0f, 180.0f, AssignHeight - 16.0f);
    parts.assignLabel = Label(row->node(), "assignLabel", "", 48.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
    parts.assignLabel->SetWrap(false);
    TopLeft(parts.assignLabel->GetRectTransform(), 300.0f, 0.0f, 220.0f, AssignHeight - 16.0f);
    HoldableButtonLook look;
    look.Normal = palette::Honey;
    look.Disabled = palette::Disabled;
    look.FontSize = 40.0f;
    look.Icon = "workers";
    HoldableButton* assign =
        MakeHoldableButton(row->node(), "OnAssignClick", "Assign", {1.0f, 1.0f}, {0.0f, 0.0f}, {280.0f, 100.0f}, look);
    // A height of 100 with 10 above it centres the button in the 120 tall row.
    TopRight(assign->node()->GetRectTransform(), 10.0f, 10.0f, 280.0f, 100.0f);
    assign->SetHoldeable(false);
    assign->OnClick().Subscribe([window](HoldableButton&) { window->OnAssignClick(); });
    // The whole row is recorded, so that it can be switched on or off as one piece.
    parts.assignPanel = row->node();
}

}  // namespace

// Takes the longest upgrade list of any building and leaves one entry out for the main upgrade:
// lists of 1, 3 and 2 upgrades need 2 side panels. Without a balance the answer is 1.
int SideUpgradePanelsNeeded(const Balance* balance) {
    if (balance == nullptr) return 1;
    std::size_t most = 0;
    for (const auto& building : balance->Buildings) {
        if (building != nullptr) most = std::max(most, building->Upgrades.size());
    }
    // The test keeps a balance without any upgrades at 0, where the subtraction alone would give
    // -1.
    return most > 1 ? static_cast<int>(most) - 1 : 0;
}

UpgradeWindow* BuildUpgradeWindow(Node* canvas, const Balance* balance) {
    RectTransform* root = ui::MakeRect(canvas, "upgradeWindow");
    // Added before the children are built, because the header and the build panel are given this
    // pointer.
    auto* window = root->node()->AddComponent<UpgradeWindow>();
    UpgradeWindow::Parts parts;

    // The sheet slides up and fades in each time the window opens.
    RectTransform* mover = ui::MakeRect(root->node(), "sheetMover");
    // The effect added at the end animates this node, so the sheet beneath keeps its own position
    // and size. The group gives the fade one alpha for everything below it.
    mover->node()->AddComponent<CanvasGroup>();

    RectTransform* sheet = ui::MakePanel(mover->node(), "sheet", {0.5f, 0.0f}, {0.0f, 0.0f},
                                         {SheetWidth, HeaderHeight + BottomPadding}, palette::Paper, 48.0f);
    // With the pivot on the bottom edge a taller sheet grows upwards from SheetBottom. The
    // starting height, 240 + 28 = 268, has no room for panels yet.
    sheet->SetFixed({0.5f, 0.0f}, {0.0f, SheetBottom}, {SheetWidth, HeaderHeight + BottomPadding}, {0.5f, 0.0f});
    parts.sheet = sheet;
    BuildHeader(sheet->node(), window, parts);

    // The panels scroll inside a viewport once they are taller than the sheet may grow.
    RectTransform* viewport = ui::MakeRect(sheet->node(), "panelsScroll");
    viewport->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    viewport->SetPivot({0.5f, 1.0f});
    // Both vertical offsets are the same, so the viewport starts with no height and shows nothing
    // until it is given some.
    viewport->SetOffsets({ViewInset, -HeaderHeight}, {-ViewInset, -HeaderHeight});
    auto* hitArea = viewport->node()->AddComponent<Image>();
    // Invisible, but it gives drags something to hit in the gaps between the panels.
    hitArea->SetColor(Color::Clear());
    viewport->node()->AddComponent<RectMask2D>();
    auto* scroll = viewport->node()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);

    RectTransform* content = ui::MakeRect(viewport->node(), "panelsParent");
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* group = content->node()->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(16.0f);
    group->SetPadding(RectOffset{0.0f, 0.0f, 0.0f, 0.0f});
    // Panels are stretched to the full width but keep their preferred height, such as the one
    // PanelNode sets. The fitter below then makes the content as tall as the stack, which is the
    // length the scroll view moves over.
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(true, false);
    content->node()->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    scroll->SetContent(content);

    Node* panels = content->node();
    // The layout group stacks children in the order they are added, so the order of these calls is
    // the order on screen.
    BuildBuildPanel(panels, window);
    BuildProgressPanel(panels);
    BuildNewRankPanel(panels);
    BuildMaxRankPanel(panels);
    BuildMainUpgradePanel(panels);
    const int sidePanels = SideUpgradePanelsNeeded(balance);
    // Numbering starts at 1 because the main upgrade has its own panel above; with 2 side panels
    // the indices are 1 and 2.
    for (int index = 1; index <= sidePanels; ++index) BuildUpgradePanel(panels, index);
    BuildMultiplierPanel(panels);
    BuildPeoplePanel(panels);
    BuildProductionPanel(panels);
    BuildFeedingPanel(panels);

    parts.panelsParent = panels;
    parts.viewport = viewport;
    parts.scroll = scroll;
    parts.headerHeight = HeaderHeight;
    parts.assignHeight = AssignHeight;
    parts.bottomPadding = BottomPadding;
    // Parts is passed only when every field above has been filled, and before Init, so that Init
    // can rely on the pieces.
    window->SetParts(parts);

    // Added last: the place it comes back to is where the sheet was built.
    auto* entrance = mover->node()->AddComponent<EffectOnEnable>();
    // Each entrance begins 320 units lower and fully transparent.
    entrance->SetFromPos({0.0f, -320.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.3f);
    entrance->SetEase(Ease::OutCubic);

    window->Init();
    return window;
}

}  // namespace cv
