/*
 * Assembles the boost window as a node tree under a canvas and hands its component the pieces it
 * has to keep hold of. The component is created first, because the close, collect and video
 * buttons capture its pointer in their click handlers. The section builders then lay out the panel
 * from top to bottom with fixed offsets, so moving or resizing one section means checking its
 * neighbours. What they create for later use is gathered in one Parts value, which goes to the
 * window through SetParts once the last section and the video button are in it.
 */
#include "village/windows/x2_window_view_builder.h"

#include <string>

#include "common/format.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

constexpr float PanelWidth = 980.0f;
constexpr float PanelHeight = 1120.0f;
constexpr float PanelBottom = 224.0f;  // above the bottom buttons, clear of the resource bars above
// Leaves 50 units free on each side of the 980-wide panel.
constexpr float InnerWidth = 880.0f;
constexpr float StepSize = 136.0f;
// Centre to centre, so neighbouring sockets are 176 - 136 = 40 units apart.
constexpr float StepPitch = 176.0f;
constexpr float BarHeight = 92.0f;
constexpr float GiftHeight = 200.0f;

// Leaves raycasts at their default. Decorative callers turn them off on the returned shape, while
// the close button and the sheet keep them.
RoundedRect* Rounded(Node* parent, const std::string& name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    return shape;
}

// Places a rectangle by its centre, measured from the top middle of its parent.
RectTransform* FromTop(RectTransform* rt, float y, Vec2 size, float x = 0.0f) {
    // The y axis points up, so places below the parent's top edge are negative: the step row at
    // -420 with height 156 runs from 342 to 498 below it.
    return ui::Place(rt, {0.5f, 1.0f}, {x, y}, size);
}

Text* Label(Node* parent, const char* name, const std::string& text, float size, Color colour, bool bold,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text* label = ui::MakeLabel(parent, name, text, size, colour, align, bold);
    // Text lies over buttons and cards, so it must not be what a tap hits.
    label->SetRaycastTarget(false);
    return label;
}

Image* Icon(Node* parent, const char* name, const char* id) {
    Image* icon = ui::MakeIcon(parent, name, id);
    // The close cross covers the middle of its button; an icon that took raycasts would be hit
    // there instead of the button's shape.
    icon->SetRaycastTarget(false);
    return icon;
}

void BuildHeader(Node* panel, X2WindowView* window) {
    RoundedRect* tile = Rounded(panel, "iconTile", palette::Rose, 40.0f);
    tile->SetRaycastTarget(false);
    ui::Place(tile->GetRectTransform(), {0.0f, 1.0f}, {120.0f, -110.0f}, {150.0f, 150.0f});
    Image* bolt = Icon(tile->node(), "icon", "boost");
    bolt->GetRectTransform()->Stretch(22.0f, 22.0f, 22.0f, 22.0f);

    Text* title = Label(panel, "title", "Production boost", 58.0f, palette::Cocoa, true, TextAnchor::MiddleLeft);
    title->SetWrap(false);
    // The last argument pins the left edge, so the text starts at 226, clear of the tile that ends
    // at 120 + 75 = 195. It ends at 826, just before the close button, whose left edge is at 980 -
    // 84 - 54 = 842.
    ui::Place(title->GetRectTransform(), {0.0f, 1.0f}, {226.0f, -80.0f}, {600.0f, 76.0f}, {0.0f, 0.5f});
    Text* subtitle =
        Label(panel, "subtitle", "Double production everywhere", 38.0f, palette::Bark, false, TextAnchor::MiddleLeft);
    subtitle->SetWrap(false);
    ui::Place(subtitle->GetRectTransform(), {0.0f, 1.0f}, {226.0f, -142.0f}, {600.0f, 56.0f}, {0.0f, 0.5f});

    RoundedRect* close = Rounded(panel, "OnCloseClick", palette::Cream, 50.0f);
    ui::Place(close->GetRectTransform(), {1.0f, 1.0f}, {-84.0f, -84.0f}, {108.0f, 108.0f});
    Image* cross = Icon(close->node(), "closeIcon", "close");
    cross->GetRectTransform()->Stretch(26.0f, 26.0f, 26.0f, 26.0f);
    auto* closeButton = close->node()->AddComponent<HoldableButton>();
    closeButton->SetHoldeable(false);
    // The handler keeps a raw pointer, so the window has to exist for as long as this button can
    // be clicked. The button lives in the window's own subtree.
    closeButton->OnClick().Subscribe([window](HoldableButton&) { window->Hide(); });
}

// One socket per step; its "done" mark covers it while the step is filled.
std::vector<Node*> BuildSteps(Node* panel, int count) {
    RectTransform* row = FromTop(ui::MakeRect(panel, "stepsDone"), -420.0f, {InnerWidth, StepSize + 20.0f});
    std::vector<Node*> done;
    for (int i = 0; i < count; ++i) {
        // Centres the row for odd and even counts alike. Five steps give -352, -176, 0, 176 and
        // 352, and the outer edges at 420 stay within half of InnerWidth, 440. Four steps would
        // give -264, -88, 88 and 264.
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * StepPitch;
        RectTransform* socket =
            ui::MakeFixed(row->node(), "step_" + std::to_string(i + 1), {0.5f, 0.5f}, {x, 0.0f}, {StepSize, StepSize});
        // A radius of half the side turns the square into a disc.
        RoundedRect* empty = Rounded(socket->node(), "empty", palette::Peach, StepSize * 0.5f);
        empty->SetRaycastTarget(false);
        Text* number = Label(socket->node(), "number", Format("{0}", i + 1), 52.0f, palette::Bark, true);
        number->SetWrap(false);

        // Added to the socket last, so that it covers both the empty disc and the number.
        RoundedRect* mark = Rounded(socket->node(), "done", palette::Rose, StepSize * 0.5f);
        mark->SetRaycastTarget(false);
        Text* times = Label(mark->node(), "x2", "x2", 56.0f, palette::White, true);
        times->SetWrap(false);
        times->SetOutline(true);
        times->SetOutlineColor(Color{0.45f, 0.15f, 0.1f, 0.5f});
        mark->node()->SetActive(false);
        // The list is in step order, so entry 0 belongs to step_1. It holds nodes, not shapes, so
        // that switching one also switches the "x2" text inside it.
        done.push_back(mark->node());
    }
    return done;
}

void BuildProgress(Node* panel, X2WindowView::Parts& parts) {
    RoundedRect* track = Rounded(panel, "progressTrack", Color{0.36f, 0.23f, 0.15f, 0.2f}, BarHeight * 0.5f);
    track->SetRaycastTarget(false);
    // Spans 526 to 618 below the panel's top, between the step row that ends at 498 and the gift
    // card that starts at 642.
    FromTop(track->GetRectTransform(), -572.0f, {InnerWidth, BarHeight});
    RectTransform* fillRect = ui::MakeRect(track->node(), "progress");
    fillRect->Stretch(10.0f, 10.0f, 10.0f, 10.0f);
    parts.progress = fillRect->node()->AddComponent<Image>();
    parts.progress->SetColor(palette::Leaf);
    // The fill rectangle keeps its full size, and the share shown is set by the fill amount alone.
    // Zero matches the "not activated" text the label starts with.
    parts.progress->SetFilled(FillMethod::Horizontal, 0.0f);
    parts.progress->SetRaycastTarget(false);

    Image* clock = Icon(track->node(), "timeIcon", "hourglass");
    ui::Place(clock->GetRectTransform(), {0.0f, 0.5f}, {56.0f, 0.0f}, {64.0f, 64.0f});
    parts.progressValue =
        Label(track->node(), "progressValue", X2WindowView::NotActivated, 46.0f, palette::White, true);
    // The white text can lie over the green fill or the pale track, and the outline keeps it
    // readable on both.
    parts.progressValue->SetOutline(true);
    parts.progressValue->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.6f});
    parts.progressValue->SetWrap(false);
}

// Builds two groups on the same card with their icons at the same spot, so just one should show at
// a time. Neither is switched off here; both go into parts, which leaves the choice to the window.
void BuildGift(Node* panel, X2WindowView* window, X2WindowView::Parts& parts, int steps) {
    RoundedRect* card = Rounded(panel, "gift", palette::Cream, 40.0f);
    card->SetRaycastTarget(false);
    FromTop(card->GetRectTransform(), -742.0f, {InnerWidth, GiftHeight});

    // Waiting to be taken: the gift bobs, the button takes it.
    RectTransform* active = ui::MakeRect(card->node(), "giftActive");
    Image* gift = Icon(active->node(), "giftIcon", "gift");
    ui::Place(gift->GetRectTransform(), {0.0f, 0.5f}, {110.0f, 0.0f}, {150.0f, 150.0f});
    auto* pulse = gift->node()->AddComponent<PulseAnimationView>();
    pulse->SetSizes({1.0f, 1.08f});
    pulse->SetDuration(1.2f);
    parts.giftFrom = gift->GetRectTransform();
    Text* ready =
        Label(active->node(), "giftText", "Your gift is ready!", 40.0f, palette::Cocoa, true, TextAnchor::MiddleLeft);
    ready->SetWrap(false);
    ui::Place(ready->GetRectTransform(), {0.0f, 0.5f}, {206.0f, 34.0f}, {370.0f, 60.0f}, {0.0f, 0.5f});
    Text* amount = Label(active->node(), "giftAmount", Format("+{0}", X2WindowView::GiftShovels), 42.0f,
                         palette::Forest, true, TextAnchor::MiddleLeft);
    amount->SetWrap(false);
    ui::Place(amount->GetRectTransform(), {0.0f, 0.5f}, {210.0f, -34.0f}, {90.0f, 60.0f}, {0.0f, 0.5f});
    Image* shovel = Icon(active->node(), "giftShovel", "shovel");
    ui::Place(shovel->GetRectTransform(), {0.0f, 0.5f}, {322.0f, -34.0f}, {60.0f, 60.0f});

    HoldableButtonLook look;
    look.Normal = palette::Leaf;
    look.FontSize = 44.0f;
    HoldableButton* collect = MakeHoldableButton(active->node(), "OnGiftCollectClick", "Collect", {1.0f, 0.5f},
                                                 {-136.0f, 0.0f}, {232.0f, 120.0f}, look);
    collect->SetHoldeable(false);
    collect->OnClick().Subscribe([window](HoldableButton&) { window->OnGiftCollectClick(); });
    parts.giftActive = active->node();

    // Still to be earned: what filling every step gives.
    RectTransform* inactive = ui::MakeRect(card->node(), "giftNotActive");
    Image* wrapped = Icon(inactive->node(), "giftIcon", "gift");
    // White leaves the icon's own colours alone, so only the alpha fades it.
    wrapped->SetColor(Color{1.0f, 1.0f, 1.0f, 0.45f});
    ui::Place(wrapped->GetRectTransform(), {0.0f, 0.5f}, {110.0f, 0.0f}, {130.0f, 130.0f});
    // The shovel count comes from the same constant as the ready text, so the goal and the gift
    // name the same number.
    Text* goal = Label(inactive->node(), "giftGoal",
                       Format("Fill all {0} steps to get {1} shovels as a gift", steps, X2WindowView::GiftShovels),
                       38.0f, palette::Bark, false, TextAnchor::MiddleLeft);
    // Wrapping is not turned off here, unlike in the one-line labels, as the sentence may need
    // several lines in its 630 by 150 box.
    ui::Place(goal->GetRectTransform(), {0.0f, 0.5f}, {210.0f, 0.0f}, {InnerWidth - 250.0f, 150.0f}, {0.0f, 0.5f});
    parts.giftNotActive = inactive->node();
}

}  // namespace

// Each call builds a new tree and does not look for an existing window, so call it once per canvas
// and keep the pointer.
X2WindowView* BuildX2WindowView(Node* canvas) {
    RectTransform* root = ui::MakeRect(canvas, "x2WindowView");
    Node* windowNode = root->node();
    auto* window = windowNode->AddComponent<X2WindowView>();
    // Dims the village and keeps taps from reaching it while the window is open.
    ui::MakeShape(windowNode, "Backdrop", ShapeKind::Box, Color{0.18f, 0.1f, 0.05f, 0.45f});

    // Placed by its centre from the canvas bottom: 224 + 560 = 784 puts the lower edge at 224 and
    // the upper one at 1344.
    RectTransform* panelRect =
        ui::MakePanel(windowNode, "Panel", {0.5f, 0.0f}, {0.0f, PanelBottom + PanelHeight * 0.5f},
                      {PanelWidth, PanelHeight}, palette::Rose, 52.0f);
    Node* panel = panelRect->node();
    // Inset by 12 units, so the panel's own colour stays visible as a rim around it.
    RoundedRect* sheet = Rounded(panel, "Sheet", palette::Dawn, 44.0f);
    sheet->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);

    X2WindowView::Parts parts;
    // Must equal the count given to BuildSteps, since stepsDone gets one entry per step.
    parts.max = X2WindowSteps;
    BuildHeader(panel, window);

    Text* about =
        Label(panel, "about", "Every video you watch adds one step of double production for all your buildings.", 38.0f,
              palette::Cocoa, false);
    FromTop(about->GetRectTransform(), -262.0f, {InnerWidth, 110.0f});

    parts.stepsDone = BuildSteps(panel, X2WindowSteps);
    BuildProgress(panel, parts);
    BuildGift(panel, window, parts, X2WindowSteps);

    HoldableButtonLook look;
    look.Normal = palette::Honey;
    look.FontSize = 50.0f;
    look.Radius = 40.0f;
    look.Icon = "video";
    // Hangs from the panel's bottom edge, unlike the sections above. It covers 50 to 210 from
    // there, and the gift card ends 278 above the bottom.
    parts.adsButton =
        MakeHoldableButton(panel, "OnAdsClick", "Watch video", {0.5f, 0.0f}, {0.0f, 130.0f}, {640.0f, 160.0f}, look);
    parts.adsButton->SetHoldeable(false);
    parts.adsButton->OnClick().Subscribe([window](HoldableButton&) { window->OnAdsClick(); });

    window->SetParts(parts);

    // Rises a little and fades in each time the window opens.
    panel->AddComponent<CanvasGroup>();
    auto* entrance = panel->AddComponent<EffectOnEnable>();
    // Read after the panel was placed, so the entrance starts 160 units below its final spot. The
    // effect sits on the panel and leaves the backdrop out.
    const Vec3 home = panel->LocalPosition();
    entrance->SetFromPos({home.x, home.y - 160.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.35f);

    // Comes last, once the entrance is set up, so that opening the window is what enables the
    // effect.
    windowNode->SetActive(false);
    return window;
}

}  // namespace cv
