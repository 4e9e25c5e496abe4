/*
 * Builds the node tree of the away-earnings window and connects it to a PiggyBankView.
 * BuildPiggyBankView makes the panel, a fixed set of hidden amount rows, the buttons and the
 * scrolling viewport, then passes their pointers to the view and subscribes its click handlers.
 * Many sizes and positions given here are only starting values, which the view's LayOut replaces.
 * The rows of the account are not part of this first build: the view calls
 * BuildPiggyBankDetailsRow for each item when an offer brings an account.
 */
#include "village/windows/piggy_bank_view_builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/piggy_bank_resource.h"
#include "village/windows/piggy_bank_view.h"

namespace cv {
namespace {

// The view's LayOut keeps this width and changes only the height.
constexpr float PanelWidth = 960.0f;
constexpr float PanelTop = 340.0f;  // below two rows of resource bars
// Stands only until the first LayOut.
constexpr float InitialPanelHeight = 900.0f;
constexpr float RowIconSize = 72.0f;
constexpr float AmountWidth = 176.0f;
// Three amounts take 528 of the row's width, and the name gets what is left.
constexpr int MaxAmounts = 3;

// Marks a building that stopped, in place of the alternating row colours.
constexpr Color StoppedRow = Color::Rgb(0xFBE1D6);
constexpr Color Gain = palette::Forest;
constexpr Color Loss = palette::Terracotta;

RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    return shape;
}

std::string Say(const char* key, const char* english) {
    std::string text;
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    return english;
}

// Without wrapping, a label stays on one line. The away text, which can hold a line break, is made
// without this helper.
Text* Label(Node* parent, const char* name, const std::string& text, float size, Color color, TextAnchor anchor,
            bool bold) {
    Text* label = ui::MakeLabel(parent, name, text, size, color, anchor, bold);
    label->SetWrap(false);
    return label;
}

// The size and position are provisional, as the view's LayOutRows sets both. The row stays
// inactive until Show has an amount for it.
PiggyBankResource* BuildRow(Node* parent) {
    RectTransform* rt = ui::MakeFixed(parent, "PiggyBankResource", {0.5f, 1.0f}, {0.0f, 0.0f}, {230.0f, 100.0f});
    Node* row = rt->node();
    Image* icon = ui::MakeIcon(row, "icon", "wood");
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {8.0f + RowIconSize * 0.5f, 0.0f}, {RowIconSize, RowIconSize});
    Text* value = Label(row, "valueLabel", "", 44.0f, Gain, TextAnchor::MiddleLeft, true);
    // The text begins 90 from the left edge. The view's RowChrome counts the same margin, icon and
    // gap, so a change here must be made there too.
    value->GetRectTransform()->Stretch(8.0f + RowIconSize + 10.0f, 0.0f, 0.0f, 0.0f);
    auto* resource = row->AddComponent<PiggyBankResource>();
    resource->SetParts(icon, value);
    resource->SetPositiveColor(Gain);
    resource->SetNegativeColor(Loss);
    row->SetActive(false);
    return resource;
}

HoldableButton* Button(Node* parent, const char* name, const std::string& label, Color color, const char* icon,
                       float fontSize) {
    HoldableButtonLook look;
    look.Normal = color;
    look.FontSize = fontSize;
    look.Radius = 34.0f;
    // With no icon given the look keeps its own default.
    if (icon != nullptr) look.Icon = icon;
    HoldableButton* button =
        MakeHoldableButton(parent, name, label, {0.5f, 1.0f}, {0.0f, 0.0f}, {410.0f, 140.0f}, look);
    button->SetHoldeable(false);
    return button;
}

// The subscription holds a plain pointer to the view. The buttons sit below the view's own node,
// so both belong to the same tree.
template <typename Handler>
void OnClick(HoldableButton* button, PiggyBankView* view, Handler handler) {
    button->OnClick().Subscribe([view, handler](HoldableButton&) { (view->*handler)(); });
}

}  // namespace

// The index only picks the background colour; FillDetails sets the final position in the list. The
// node is named by slot id, which is why ClearDetails blanks the names of old rows.
RectTransform* BuildPiggyBankDetailsRow(Node* content, const AwayEarningsItem& item, int index) {
    RectTransform* rt = ui::MakeFixed(content, item.SlotId, {0.5f, 1.0f}, {0.0f, 0.0f},
                                      {PiggyBankDetailsRowWidth, PiggyBankDetailsRowHeight}, {0.5f, 1.0f});
    Node* row = rt->node();
    const bool stopped = item.Reason != AwayStopReason::None;
    // Rows 0 and 2 get Paper and row 1 Cream, but a stopped building gets its own colour at either
    // position.
    Rounded(row, "Background", stopped ? StoppedRow : (index % 2 == 0 ? palette::Paper : palette::Cream), 28.0f);

    Image* icon = ui::MakeIcon(row, "icon", item.NameKey());
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {20.0f + 40.0f, 0.0f}, {80.0f, 80.0f});

    // These point into the item's own list and are used only within this call.
    std::vector<const KeyValueItem*> amounts;
    for (const KeyValueItem& each : item.Delta) {
        // Takes the first three amounts that are not zero, in list order; further ones are not
        // shown.
        if (each.Value != 0.0f && static_cast<int>(amounts.size()) < MaxAmounts) amounts.push_back(&each);
    }
    const float amountsWidth = static_cast<float>(amounts.size()) * AmountWidth;
    const float nameLeft = 120.0f;
    // With two amounts the name gets the row's width less 120 + 352 + 16 = 488.
    const float nameWidth = PiggyBankDetailsRowWidth - nameLeft - amountsWidth - 16.0f;

    const std::string key = item.NameKey();
    Text* name = Label(row, "nameLabel", Localizator::Get(key), 40.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
    const std::string reason = PiggyBankView::ReasonText(item);
    // With a reason the name moves up by 22 to leave room for the second line; without one it is
    // centred.
    ui::Place(name->GetRectTransform(), {0.0f, 0.5f}, {nameLeft, reason.empty() ? 0.0f : 22.0f}, {nameWidth, 52.0f},
              {0.0f, 0.5f});
    if (!reason.empty()) {
        Text* why = Label(row, "reasonLabel", reason, 34.0f, palette::Terracotta, TextAnchor::MiddleLeft, false);
        ui::Place(why->GetRectTransform(), {0.0f, 0.5f}, {nameLeft, -26.0f}, {nameWidth, 44.0f}, {0.0f, 0.5f});
    }

    // The amounts from the right edge, each a value and its icon.
    RectTransform* box = ui::MakeFixed(row, "amounts", {1.0f, 0.5f}, {-16.0f, 0.0f},
                                       {std::max(1.0f, amountsWidth), PiggyBankDetailsRowHeight}, {1.0f, 0.5f});
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const KeyValueItem& each = *amounts[i];
        // The first amount is the rightmost, the second starts 176 further left, and so on.
        const float right = -static_cast<float>(i) * AmountWidth;
        RectTransform* cell = ui::MakeFixed(box->node(), each.Type, {1.0f, 0.5f}, {right, 0.0f},
                                            {AmountWidth, PiggyBankDetailsRowHeight}, {1.0f, 0.5f});
        Image* resourceIcon = ui::MakeIcon(cell->node(), "icon", each.Type);
        ui::Place(resourceIcon->GetRectTransform(), {1.0f, 0.5f}, {-28.0f, 0.0f}, {56.0f, 56.0f});
        std::string text = NumberFormatter::ToValue(each.Value);
        // Zeros were left out above, so whatever is not positive here is a loss and gets the other
        // colour.
        if (each.Value > 0.0f) text = "+" + text;
        Text* value = Label(cell->node(), "valueLabel", text, 40.0f, each.Value > 0.0f ? Gain : Loss,
                            TextAnchor::MiddleRight, true);
        // The icon fills the last 56 of the cell and the value ends at 64, 8 before it. Its width
        // of 108 leaves 4 free at the cell's left edge.
        ui::Place(value->GetRectTransform(), {1.0f, 0.5f}, {-64.0f, 0.0f}, {AmountWidth - 68.0f, 52.0f}, {1.0f, 0.5f});
    }
    return rt;
}

// The result stays closed: the view needs a Show to fill it and then SetVisible to open it.
PiggyBankView* BuildPiggyBankView(Node* canvas) {
    RectTransform* root = ui::MakeRect(canvas, "piggyBankView");
    auto* view = root->node()->AddComponent<PiggyBankView>();
    Node* window = ui::MakeRect(root->node(), "PiggyBankWindow")->node();
    // Dims the village and keeps taps from reaching it while the offer is open.
    ui::MakeShape(window, "Backdrop", ShapeKind::Box, Color{0.18f, 0.1f, 0.05f, 0.5f});

    RectTransform* panel = ui::MakePanel(window, "Panel", {0.5f, 1.0f}, {0.0f, 0.0f},
                                         {PanelWidth, InitialPanelHeight}, palette::Apricot, 52.0f);
    // Pivoting on the top edge keeps that edge in place when the details unfold, so the panel
    // grows downwards.
    panel->SetPivot({0.5f, 1.0f});
    panel->SetAnchoredPosition({0.0f, -PanelTop});
    Node* p = panel->node();
    RoundedRect* sheet = Rounded(p, "Sheet", palette::Dawn, 44.0f);
    // The inset of 12 leaves the panel's own colour visible as a border.
    sheet->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);

    Image* pig = ui::MakeIcon(p, "icon", "piggybank");
    ui::Place(pig->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -104.0f}, {160.0f, 160.0f});
    Text* title = Label(p, "title", "Welcome back!", 60.0f, palette::Cocoa, TextAnchor::MiddleCenter, true);
    // The icon above ends at 184 and the title at 260, just short of the view's TextTop of 262.
    // Moving either one means checking that constant.
    ui::Place(title->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -222.0f}, {880.0f, 76.0f});
    ui::Localize(title, "away_title");

    Text* awayText = ui::MakeLabel(p, "awayText", "", 42.0f, palette::Cocoa, TextAnchor::MiddleCenter, false);
    // The view writes bold and colour tags into this text.
    awayText->SetRichText(true);

    RectTransform* resources = ui::MakeRect(p, "resourcesParent");
    // The number of rows is fixed here, and the view's Show leaves out amounts beyond the last
    // one.
    for (int i = 0; i < PiggyBankRows; ++i) BuildRow(resources->node());

    HoldableButtonLook detailsLook;
    detailsLook.Normal = palette::Bark;
    detailsLook.FontSize = 38.0f;
    detailsLook.Radius = 30.0f;
    detailsLook.Icon = "arrow_down";
    HoldableButton* details = MakeHoldableButton(p, "OnDetailsClick", Say("away_details", "Details"), {0.5f, 1.0f},
                                                 {0.0f, 0.0f}, {420.0f, 96.0f}, detailsLook);
    details->SetHoldeable(false);
    // The button's inner nodes are looked up by name. If one is not found its part stays null, and
    // the view skips it.
    Node* detailsLabel = details->node()->Find("Label");
    Node* detailsArrow = details->node()->Find("Icon");

    RectTransform* viewport = ui::MakeFixed(p, "details", {0.5f, 1.0f}, {0.0f, 0.0f},
                                            {PiggyBankDetailsRowWidth, 100.0f}, {0.5f, 1.0f});
    // Clips the rows that reach beyond the viewport while the account scrolls.
    viewport->node()->AddComponent<RectMask2D>();
    auto* scroll = viewport->node()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    RectTransform* content = ui::MakeRect(viewport->node(), "Content");
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    // Starts without height; FillDetails sets it from the number of rows.
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    // Stays hidden until LayOut finds an account that is unfolded.
    viewport->node()->SetActive(false);

    HoldableButton* reject = Button(p, "OnRejectClick", Say("away_claim", "Claim"), palette::Honey, nullptr, 48.0f);
    // The label is a starting text, replaced in Show by the multiplier from the balance.
    HoldableButton* ads = Button(p, "OnAdsClaimClick", "Claim X2", palette::Leaf, "video", 46.0f);
    // Goes with the view's Update, which disables this button while no video is loaded.
    ads->SetDisabledHint(Say("away_no_video", "No video right now"));
    Node* adsLabel = ads->node()->Find("Label");
    // Renamed only after the lookup, which depends on the old name.
    if (adsLabel != nullptr) adsLabel->SetName("adsXValue");

    PiggyBankView::Parts parts;
    parts.window = window;
    parts.panel = panel;
    parts.title = title;
    parts.awayText = awayText;
    parts.resourcesParent = resources->node();
    parts.rejectButton = reject;
    parts.adsClaimButton = ads;
    parts.adsXValue = adsLabel != nullptr ? adsLabel->GetComponent<Text>() : nullptr;
    parts.detailsButton = details;
    parts.detailsLabel = detailsLabel != nullptr ? detailsLabel->GetComponent<Text>() : nullptr;
    parts.detailsArrow = detailsArrow != nullptr ? detailsArrow->GetComponent<Image>() : nullptr;
    parts.details = viewport;
    parts.detailsContent = content;
    parts.detailsScroll = scroll;
    // The view copies the struct, so the local one may go out of scope.
    view->SetParts(parts);

    OnClick(reject, view, &PiggyBankView::OnRejectClick);
    OnClick(ads, view, &PiggyBankView::OnAdsClaimClick);
    OnClick(details, view, &PiggyBankView::OnDetailsClick);

    // Drops in a little and fades in each time the window opens.
    p->AddComponent<CanvasGroup>();
    auto* entrance = p->AddComponent<EffectOnEnable>();
    // Read after the panel has been placed, since the entrance starts 120 above this point.
    const Vec3 home = p->LocalPosition();
    entrance->SetFromPos({home.x, home.y + 120.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.35f);

    // Only the window is switched off. The view's own node stays active, so its offer can still be
    // handled while nothing is visible.
    window->SetActive(false);
    return view;
}

}  // namespace cv
