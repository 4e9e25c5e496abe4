/*
 * Builds the assign window under a canvas: a framed sheet with title and close button, the
 * free-worker strip, and a clipped scrolling list with a fixed number of rows. Each row is wired
 * to its AssignPanel, and the parts and measures go to the AssignWindow on the frame node, which
 * later resizes the frame with the same height formula as used here. Rows start without a
 * building, and Init is not called here: it has to run after this function, so that the window
 * finds its rows, and before the first Show.
 */
#include "village/windows/assign_window_builder.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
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
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/assign_panel.h"

namespace cv {
namespace {

constexpr float WindowWidth = 1040.0f;
// Covers the title line and the free-worker strip. The strip is centred 190 below the top and is
// 104 tall, so it ends at 242 and leaves 20 above the rows.
constexpr float HeaderHeight = 262.0f;
// Leaves 30 on either side of the window's 1040.
constexpr float RowWidth = 980.0f;
constexpr float RowHeight = 156.0f;
constexpr float RowSpacing = 14.0f;
constexpr float RowsPadding = 8.0f;
constexpr float BottomMargin = 30.0f;
constexpr float StepButtonSize = 112.0f;
constexpr float WorkerIconSize = 46.0f;

RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    return shape;
}

// The pivot decides what `position` means: the box's centre by default, or its left edge with {0,
// 0.5}, as the left-aligned captions use.
Text* Label(Node* parent, const char* name, const std::string& text, float size, Color color, TextAnchor align,
            bool bold, Vec2 anchor, Vec2 position, Vec2 box, Vec2 pivot = {0.5f, 0.5f}) {
    Text* label = ui::MakeLabel(parent, name, text, size, color, align, bold);
    ui::Place(label->GetRectTransform(), anchor, position, box, pivot);
    return label;
}

// A square plus or minus button that repeats while held. The sign is drawn as rounded bars (the
// font's own signs are thin at this size) inside the content, so it sinks and greys with it.
HoldableButton* StepButton(Node* parent, const char* name, bool plus, Color colour, float x) {
    HoldableButtonLook look;
    look.Normal = colour;
    look.Radius = 28.0f;
    HoldableButton* button =
        MakeHoldableButton(parent, name, "", {0.0f, 0.5f}, {x, 0.0f}, {StepButtonSize, StepButtonSize}, look);
    Node* content = button->Visual()->Content()->node();
    // The button's own label is switched off because the bars take its place.
    if (Node* label = content->Find("Label")) label->SetActive(false);
    // Minus gets the horizontal bar alone; plus adds the same bar turned upright, both centred so
    // that they cross.
    for (int bar = 0; bar < (plus ? 2 : 1); ++bar) {
        RoundedRect* sign = Rounded(content, bar == 0 ? "Bar" : "Stem", palette::White, 7.0f);
        const Vec2 size = bar == 0 ? Vec2{50.0f, 14.0f} : Vec2{14.0f, 50.0f};
        ui::Place(sign->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size);
        // The bars lie over the button, so they must not take the taps meant for it.
        sign->SetRaycastTarget(false);
    }
    return button;
}

// One worker icon: a pale seat when empty, a cat when filled.
void WorkerIcon(Node* holder, int index) {
    // Each icon is 46 wide with a gap of 8, so x is 23, 77, 131 and so on. Seven icons take 370 of
    // the holder's 390.
    RectTransform* slot = ui::MakeFixed(holder, "Worker" + std::to_string(index), {0.0f, 0.5f},
                                        {WorkerIconSize * 0.5f + (WorkerIconSize + 8.0f) * index, 0.0f},
                                        {WorkerIconSize, WorkerIconSize});
    // AssignPanel::Show switches these two by child index, so "empty" has to be created before
    // "filled". Swapped, taken places would look free.
    Image* empty = ui::MakeIcon(slot->node(), "empty", "worker");
    empty->SetColor(Color{0.35f, 0.3f, 0.28f, 0.28f});
    ui::MakeIcon(slot->node(), "filled", "worker");
}

// The panel component sits on the row node, a direct child of the list, because AssignWindow::Init
// looks no deeper. The visible parts hang under a separate body node, which can be renamed without
// touching the row.
AssignPanel* BuildRow(Node* content, int index) {
    // The zero position is a placeholder: the list's layout group places the row.
    RectTransform* row = ui::MakeFixed(content, "AssignPanel", {0.5f, 1.0f}, {0.0f, 0.0f}, {RowWidth, RowHeight});
    auto* element = row->node()->AddComponent<LayoutElement>();
    element->SetPreferredHeight(RowHeight);
    element->SetPreferredWidth(RowWidth);
    auto* panel = row->node()->AddComponent<AssignPanel>();

    // Renamed to the slot id of the building the row shows (see AssignPanel::Show).
    RectTransform* body = ui::MakeRect(row->node(), "Row" + std::to_string(index));
    Rounded(body->node(), "Background", palette::Cream, 34.0f);

    RoundedRect* iconBack = Rounded(body->node(), "IconBack", palette::Peach, 30.0f);
    ui::Place(iconBack->GetRectTransform(), {0.0f, 0.5f}, {86.0f, 0.0f}, {128.0f, 128.0f});
    Image* icon = ui::MakeIcon(body->node(), "icon", "house");
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {86.0f, 0.0f}, {104.0f, 104.0f});

    // Starts at 172, right of the icon's backing, which ends at 150, and runs to 562, short of the
    // minus button. Wrapping is off, so a long name stays on one line.
    Text* title = Label(body->node(), "title", "", 40.0f, palette::Cocoa, TextAnchor::MiddleLeft, true, {0.0f, 0.5f},
                        {172.0f, 30.0f}, {390.0f, 56.0f}, {0.0f, 0.5f});
    title->SetWrap(false);

    RectTransform* workers =
        ui::MakeFixed(body->node(), "workers", {0.0f, 0.5f}, {172.0f, -34.0f}, {390.0f, WorkerIconSize}, {0.0f, 0.5f});
    for (int i = 0; i < AssignWorkerIcons; ++i) WorkerIcon(workers->node(), i);

    // The right side is laid out by centres: minus spans 572 to 684, the amount 686 to 814 and
    // plus 816 to 928. Widening one means moving the others. The button names matter too, since
    // scripts look them up under the slot id.
    HoldableButton* minus = StepButton(body->node(), "OnMinusClick", false, palette::Apricot, 628.0f);
    Text* amount = Label(body->node(), "amountLabel", "0/0", 44.0f, palette::Cocoa, TextAnchor::MiddleCenter, true,
                         {0.0f, 0.5f}, {750.0f, 0.0f}, {128.0f, 70.0f});
    amount->SetWrap(false);
    HoldableButton* plus = StepButton(body->node(), "OnPlusClick", true, palette::Leaf, 872.0f);

    panel->SetParts(icon, title, workers->node(), amount, plus, minus);
    // Has to happen while the body still carries its "Row" name, which the panel stores to restore
    // on release.
    panel->SetContent(body->node());
    // The captured panel belongs to the row that contains both buttons, so the handlers reach
    // their own row without a lookup.
    minus->OnClick().Subscribe([panel](HoldableButton&) { panel->OnMinusClick(); });
    plus->OnClick().Subscribe([panel](HoldableButton&) { panel->OnPlusClick(); });
    return panel;
}

// The free-worker strip: the count in a badge on the right, and beside it either its caption or
// the hint that none is left.
void BuildFreeWorkers(Node* window, Text*& freeLabel, Node*& zero, Node*& nonZero) {
    RoundedRect* strip = Rounded(window, "FreeWorkers", palette::Paper, 30.0f);
    ui::Place(strip->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -190.0f}, {RowWidth, 104.0f});
    Node* s = strip->node();

    RectTransform* nonZeroRt = ui::MakeRect(s, "nonZeroWorkers");
    Image* worker = ui::MakeIcon(nonZeroRt->node(), "Icon", "workers");
    ui::Place(worker->GetRectTransform(), {0.0f, 0.5f}, {66.0f, 0.0f}, {76.0f, 76.0f});
    Text* caption = Label(nonZeroRt->node(), "Caption", "Free workers", 38.0f, palette::Cocoa, TextAnchor::MiddleLeft,
                          false, {0.0f, 0.5f}, {124.0f, 0.0f}, {620.0f, 60.0f}, {0.0f, 0.5f});
    ui::Localize(caption, "assign_free");

    RectTransform* zeroRt = ui::MakeRect(s, "zeroWorkers");
    Image* warning = ui::MakeIcon(zeroRt->node(), "Icon", "cottage");
    ui::Place(warning->GetRectTransform(), {0.0f, 0.5f}, {66.0f, 0.0f}, {76.0f, 76.0f});
    // Longer than the other caption, so it may wrap. Its box ends at 804, clear of the badge,
    // which begins at 828.
    Text* hint =
        Label(zeroRt->node(), "Caption", "No free workers: build or upgrade cottages", 34.0f, palette::Terracotta,
              TextAnchor::MiddleLeft, false, {0.0f, 0.5f}, {124.0f, 0.0f}, {680.0f, 96.0f}, {0.0f, 0.5f});
    hint->SetWrap(true);
    ui::Localize(hint, "assign_no_free");

    RoundedRect* badge = Rounded(s, "Badge", palette::Honey, 38.0f);
    ui::Place(badge->GetRectTransform(), {1.0f, 0.5f}, {-84.0f, 0.0f}, {136.0f, 80.0f});
    // A child of the strip rather than of either caption, so the count stays visible at 0 as well.
    // It has the badge's exact place and size.
    freeLabel = Label(s, "freeLabel", "0", 48.0f, palette::White, TextAnchor::MiddleCenter, true, {1.0f, 0.5f},
                      {-84.0f, 0.0f}, {136.0f, 80.0f});
    freeLabel->SetOutline(true);
    freeLabel->SetOutlineColor(Color{0.45f, 0.25f, 0.05f, 0.6f});
    zero = zeroRt->node();
    nonZero = nonZeroRt->node();
}

}  // namespace

AssignWindow* BuildAssignWindow(Node* canvas, int rows) {
    // A negative count becomes 0, which builds a window without rows; the height below still
    // allows for one.
    rows = std::max(0, rows);
    // Built for the most rows it can show; each Show fits the sheet to the rows it fills.
    const int visible = std::clamp(rows, 1, AssignVisibleRows);
    // Everything except the rows and their gaps: 262 + 16 + 30 = 308. FitRows receives the same
    // figure, so both agree on the height.
    const float chrome = HeaderHeight + 2.0f * RowsPadding + BottomMargin;
    // Three visible rows give 308 + 468 + 28 = 804.
    const float height = chrome + visible * RowHeight + (visible - 1) * RowSpacing;

    // The centre is put half the height above a gap of 24, so the bottom edge rests 24 above the
    // canvas's bottom whatever the height.
    RectTransform* frame = ui::MakePanel(canvas, "assignWindow", {0.5f, 0.0f}, {0.0f, 24.0f + height * 0.5f},
                                         {WindowWidth, height}, palette::Honey, 48.0f);
    frame->SetPivotKeepingPlace({0.5f, 0.0f});  // it grows and shrinks upwards from the bottom
    Node* window = frame->node();
    RoundedRect* sheet = Rounded(window, "Sheet", palette::Dawn, 42.0f);
    // The inset of 10 on each side lets the honey-coloured panel show as a border.
    sheet->GetRectTransform()->Stretch(10.0f, 10.0f, 10.0f, 10.0f);

    Image* titleIcon = ui::MakeIcon(window, "TitleIcon", "worker");
    ui::Place(titleIcon->GetRectTransform(), {0.0f, 1.0f}, {86.0f, -76.0f}, {84.0f, 84.0f});
    Text* title = Label(window, "title", "Workers", 56.0f, palette::Cocoa, TextAnchor::MiddleLeft, true, {0.0f, 1.0f},
                        {146.0f, -76.0f}, {600.0f, 80.0f}, {0.0f, 0.5f});
    ui::Localize(title, "assign_title");

    HoldableButtonLook closeLook;
    closeLook.Normal = palette::Terracotta;
    closeLook.Icon = "close";
    closeLook.Radius = 30.0f;
    HoldableButton* close =
        MakeHoldableButton(window, "OnCloseClick", "", {1.0f, 1.0f}, {-86.0f, -76.0f}, {104.0f, 104.0f}, closeLook);
    // Closing is a single action, unlike the step buttons, which repeat while held.
    close->SetHoldeable(false);
    if (Node* icon = close->node()->Find("Icon"))
        ui::Place(icon->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});

    Text* freeLabel = nullptr;
    Node* zero = nullptr;
    Node* nonZero = nullptr;
    BuildFreeWorkers(window, freeLabel, zero, nonZero);

    // The rows scroll inside a clipped viewport when there are more than fit.
    RectTransform* viewport = ui::MakeRect(window, "Rows");
    // Anchored to all four sides, the viewport follows the frame when FitRows changes its height.
    // In a sheet 804 tall it gets 804 - 262 - 30 = 512, which is three rows with their gaps plus
    // the padding of 8 at both ends.
    viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    viewport->SetOffsets({20.0f, BottomMargin}, {-20.0f, -HeaderHeight});
    viewport->node()->AddComponent<RectMask2D>();
    auto* scroll = viewport->node()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    // Off at first; FitRows turns it on when there are more rows than fit.
    scroll->SetVertical(false);
    scroll->SetMovementType(MovementType::Elastic);

    // Centred 30 + 8 + 78 = 116 above the bottom, where a single row would lie in a sheet of one
    // row's height.
    Text* noRows =
        Label(window, "noRows", "No building here takes workers yet", 38.0f, palette::Bark, TextAnchor::MiddleCenter,
              false, {0.5f, 0.0f}, {0.0f, BottomMargin + RowsPadding + RowHeight * 0.5f}, {RowWidth, RowHeight});
    ui::Localize(noRows, "assign_none");
    noRows->node()->SetActive(false);

    RectTransform* content = ui::MakeRect(viewport->node(), "Content");
    // Pinned to the viewport's top edge with its pivot there, the list grows downwards, and an
    // anchored y of 0 shows the first rows. FitRows counts on this when the window opens.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = content->node()->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding(RectOffset{0.0f, 0.0f, RowsPadding, RowsPadding});
    layout->SetSpacing(RowSpacing);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    // The group places the rows but leaves their size as BuildRow set it.
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    // The list's height follows its rows, which gives the scroll view its range.
    auto* fitter = content->node()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(FitMode::PreferredSize);
    scroll->SetContent(content);
    scroll->SetViewport(viewport);

    for (int i = 0; i < rows; ++i) BuildRow(content->node(), i);

    // Placed on the frame's own node, so hiding the window deactivates the whole sheet and showing
    // it activates the node that carries the entrance effect.
    auto* assign = window->AddComponent<AssignWindow>();
    assign->SetParts(freeLabel, zero, nonZero, content->node());
    AssignWindow::Sizing sizing;
    sizing.frame = frame;
    sizing.scroll = scroll;
    sizing.noRows = noRows->node();
    sizing.chrome = chrome;
    sizing.rowHeight = RowHeight;
    sizing.rowSpacing = RowSpacing;
    // The cap is the general one, not the `visible` count worked out above, which may be smaller
    // when few rows are built.
    sizing.maxVisibleRows = AssignVisibleRows;
    assign->SetSizing(sizing);
    close->OnClick().Subscribe([assign](HoldableButton&) { assign->Hide(); });

    // Slides up from below the screen's edge and fades in, each time it opens.
    window->AddComponent<CanvasGroup>();
    auto* entrance = window->AddComponent<EffectOnEnable>();
    // Read after the frame has been placed and its pivot moved, since the starting point is
    // measured from here: same x, 320 lower.
    const Vec3 home = window->LocalPosition();
    entrance->SetFromPos({home.x, home.y - 320.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.35f);
    return assign;
}

}  // namespace cv
