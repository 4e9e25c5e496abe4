/*
 * Builds the loot window's node tree once and leaves it hidden. The helpers make the repeated
 * pieces (labels, reward panels, buttons), and BuildLootWindowView gathers pointers to them in a
 * Parts, which it hands to the view component on the root node. From then on the view works only
 * through those pointers and the four click handlers wired at the end. Buttons, panels and several
 * labels are made without a real position, so they must be laid out before the card looks right.
 */
#include "loot/loot_window_view_builder.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "loot/loot_texts.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/pill.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/piggy_bank_resource.h"

namespace cv {
namespace {

// Sizes both the card and its title, which gets 920 - 80 = 840, so a long title keeps clear of the
// card's edges.
constexpr float DialogWidth = 920.0f;
// Sets the icon's size and also where the amount beside it begins, so the two move together when
// it changes.
constexpr float PanelIcon = 76.0f;

using pill::Rounded;

// Raycasts are off so that the text does not catch taps meant for what lies under it.
Text* Label(Node* parent, const char* name, const std::string& text, float size, Color colour, bool bold) {
    Text* label = ui::MakeLabel(parent, name, text, size, colour, TextAnchor::MiddleCenter, bold);
    label->SetRaycastTarget(false);
    return label;
}

// One reward panel: a cream pill with the resource's icon and its "+amount".
void BuildPanel(Node* holder) {
    // Each panel is made at the holder's centre, so the panels of one holder lie on top of each
    // other until they are spread out.
    RectTransform* rt = ui::MakeFixed(holder, "PiggyBankResource", {0.5f, 0.5f}, {0.0f, 0.0f}, {234.0f, 108.0f});
    Node* panel = rt->node();
    Rounded(panel, "Background", palette::Cream, 54.0f);
    Image* icon = ui::MakeIcon(panel, "icon", "wood");
    icon->SetRaycastTarget(false);
    // The icon's centre is at 14 + 38 = 52, so it spans 14 to 90. The amount starts at 14 + 76 + 8
    // = 98, leaving a gap of 8, and has 234 - 98 - 8 = 128 units to the right margin.
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {14.0f + PanelIcon * 0.5f, 0.0f}, {PanelIcon, PanelIcon});
    Text* value = ui::MakeLabel(panel, "valueLabel", "", 46.0f, palette::Forest, TextAnchor::MiddleLeft, true);
    value->SetWrap(false);
    value->SetRaycastTarget(false);
    value->GetRectTransform()->Stretch(14.0f + PanelIcon + 8.0f, 0.0f, 8.0f, 0.0f);
    auto* resource = panel->AddComponent<PiggyBankResource>();
    resource->SetParts(icon, value);
    resource->SetPositiveColor(palette::Forest);
    panel->SetActive(false);
}

// Called twice, for the plain reward and for the multiplied one, so both rows have the same
// panels. The holder starts inactive as well as its panels: both must be switched on before an
// amount is seen.
Node* Holder(Node* dialog, const char* name) {
    Node* holder = ui::MakeRect(dialog, name)->node();
    for (int i = 0; i < LootRewardPanels; ++i) BuildPanel(holder);
    holder->SetActive(false);
    return holder;
}

// The position is left at zero, so the window's buttons overlap until laid out. A null icon keeps
// the look's own default.
HoldableButton* Button(Node* parent, const char* name, const std::string& label, Color colour, const char* icon) {
    HoldableButtonLook look;
    look.Normal = colour;
    look.FontSize = 50.0f;
    look.Radius = 40.0f;
    if (icon != nullptr) look.Icon = icon;
    HoldableButton* button = MakeHoldableButton(parent, name, label, {0.5f, 1.0f}, {0.0f, 0.0f}, {390.0f, 150.0f}, look);
    button->SetHoldeable(false);
    return button;
}

// The lambda keeps a raw pointer to the view. That holds because the buttons sit below the view's
// own node and go when it goes.
void OnClick(HoldableButton* button, LootWindowView* view, void (LootWindowView::*handler)()) {
    button->OnClick().Subscribe([view, handler](HoldableButton&) { (view->*handler)(); });
}

// The title's offset of -170 equals the tile's height, which puts it directly under the chest.
// Change the two together.
void BuildHeader(Node* dialog) {
    RoundedRect* tile = Rounded(dialog, "iconTile", palette::Honey, 48.0f);
    ui::Place(tile->GetRectTransform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {170.0f, 170.0f});
    Image* chest = ui::MakeIcon(tile->node(), "icon", "chest");
    chest->SetRaycastTarget(false);
    chest->GetRectTransform()->Stretch(24.0f, 24.0f, 24.0f, 24.0f);
    Text* title = Label(dialog, "title", LootText("loot_title", "Treasure spot!"), 60.0f, palette::Cocoa, true);
    title->SetWrap(false);
    ui::Place(title->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -170.0f}, {DialogWidth - 80.0f, 80.0f});
    ui::Localize(title, "loot_title");
}

}  // namespace

LootWindowView* BuildLootWindowView(Node* canvas) {
    RectTransform* root = ui::MakeRect(canvas, "lootWindow");
    auto* view = root->node()->AddComponent<LootWindowView>();
    Node* window = ui::MakeRect(root->node(), "LootWindow")->node();
    // Dims the map and keeps the hero still while the window is open.
    ui::MakeShape(window, "Backdrop", ShapeKind::Box, Color{0.12f, 0.08f, 0.04f, 0.45f});

    RectTransform* dialogRect =
        ui::MakePanel(window, "dialog", {0.5f, 0.5f}, {0.0f, -40.0f}, {DialogWidth, 760.0f}, palette::Honey, 56.0f);
    Node* dialog = dialogRect->node();
    RoundedRect* sheet = Rounded(dialog, "Sheet", palette::Dawn, 46.0f);
    // An inset of 12 on each side leaves a honey rim: the sheet is 896 x 736 inside a card of 920
    // x 760. Being stretched, it keeps that rim when the card's height changes.
    sheet->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);
    BuildHeader(dialog);

    LootWindowView::Parts parts;
    parts.window = window;
    parts.dialog = dialog;

    Text* offer = Label(dialog, "offerText", LootText("loot_offer", "Something is buried here! Dig it up with a shovel?"),
                        42.0f, palette::Cocoa, false);
    parts.offerText = offer->node();

    parts.resourcesParent = Holder(dialog, "resourcesParent");

    Image* arrow = ui::MakeIcon(dialog, "adsArrow", "arrow_down");
    arrow->SetRaycastTarget(false);
    parts.adsArrow = arrow->node();
    RoundedRect* badge = Rounded(dialog, "xPanel", palette::Rose, 40.0f);
    parts.xPanel = badge->node();
    // The text matches DefaultAdsMultiplier. The label is kept in the parts so that another
    // multiplier can be written into it.
    parts.xPanelValue = Label(badge->node(), "xValue", "X8", 56.0f, palette::White, true);
    parts.xPanelValue->SetOutline(true);
    parts.xPanelValue->SetOutlineColor(Color{0.45f, 0.15f, 0.1f, 0.5f});
    parts.xPanelValue->SetWrap(false);

    parts.resourcesAdsParent = Holder(dialog, "resourcesAdsParent");
    parts.xDescription = Label(dialog, "xDescription", "", 40.0f, palette::Bark, false);

    parts.rejectButton = Button(dialog, "rejectButton", LootText("loot_leave", "Leave"), palette::Bark, nullptr);
    parts.lootButton = Button(dialog, "lootButton", LootText("loot_dig", "Dig"), palette::Leaf, "shovel");
    parts.lootButton->SetDisabledHint(LootText("loot_no_shovel", "You need a shovel"));
    // The lookup is by name, so it depends on the child names that MakeHoldableButton gives.
    parts.lootButtonContent = parts.lootButton->node()->Find("Content");
    parts.claimButton = Button(dialog, "claimButton", LootText("loot_claim", "Claim"), palette::Leaf, nullptr);
    parts.adsClaimButton = Button(dialog, "adsClaimButton", "Claim X8", palette::Honey, "video");
    parts.adsClaimButton->SetDisabledHint(LootText("loot_no_video", "No video right now"));
    // The label is renamed after it is found, so a later search for "Label" under this button no
    // longer finds it. Without such a child, adsXValue stays null.
    if (Node* label = parts.adsClaimButton->node()->Find("Label")) {
        label->SetName("adsXValue");
        parts.adsXValue = label->GetComponent<Text>();
    }
    // What belongs to the reward stage starts hidden. The two holders are already off, which
    // leaves the offer text with the Leave and Dig buttons.
    for (Node* n : {parts.adsArrow, parts.xPanel, parts.xDescription->node(), parts.claimButton->node(),
                    parts.adsClaimButton->node()}) {
        n->SetActive(false);
    }
    // SetParts copies the struct, so every pointer has to be filled in before this call.
    view->SetParts(parts);

    OnClick(parts.lootButton, view, &LootWindowView::OnLootClick);
    OnClick(parts.rejectButton, view, &LootWindowView::Hide);
    OnClick(parts.claimButton, view, &LootWindowView::OnClaimClick);
    OnClick(parts.adsClaimButton, view, &LootWindowView::OnAdsClaimClick);

    // Rises a little and fades in each time the window opens.
    dialog->AddComponent<CanvasGroup>();
    auto* entrance = dialog->AddComponent<EffectOnEnable>();
    // Read once the card has its place, since the start is measured from it: a home.y of -40 gives
    // a start at -180.
    const Vec3 home = dialog->LocalPosition();
    entrance->SetFromPos({home.x, home.y - 140.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.3f);

    // Switched off last. Activating the window again enables the dialog, which is what sets off
    // the entrance.
    window->SetActive(false);
    return view;
}

}  // namespace cv
