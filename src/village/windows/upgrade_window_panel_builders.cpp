/*
 * Builds the upgrade window's panels as node trees. Each builder makes a panel node under the
 * parent, gives it a card and its component, lays out icons, labels and buttons at fixed offsets,
 * and hands the pointers over through SetParts. Clicks reach the component through lambdas that
 * capture it. Builders do not call Init, so a panel holds only its starting texts until it is
 * given a building. Panels whose height follows their content also pass on a LayoutElement with a
 * base and a step.
 */
#include "village/windows/upgrade_window_panel_builders.h"

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/resources_view.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/upgrade_window.h"
#include "village/windows/upgrade_window_build_panel.h"
#include "village/windows/upgrade_window_build_progress_panel.h"
#include "village/windows/upgrade_window_build_requirement.h"
#include "village/windows/upgrade_window_builder_parts.h"
#include "village/windows/upgrade_window_feeding_panel.h"
#include "village/windows/upgrade_window_main_upgrade_panel.h"
#include "village/windows/upgrade_window_max_rank_panel.h"
#include "village/windows/upgrade_window_multiplier_panel.h"
#include "village/windows/upgrade_window_new_rank_panel.h"
#include "village/windows/upgrade_window_people_panel.h"
#include "village/windows/upgrade_window_production_panel.h"
#include "village/windows/upgrade_window_upgrade_panel.h"

namespace cv::upgrade_ui {
namespace {

// Where a panel's buy row starts, below its heading.
constexpr float BuyTop = 110.0f;

// Groups parts under one node so that a single SetActive shows or hides them together.
RectTransform* Holder(Node* panel, const char* name) {
    return ui::MakeRect(panel, name);
}

// A pill with a bold label: the rank chips and the requirement level.
Text* Pill(Node* parent, const std::string& name, const std::string& labelName, Color fill, Color text, float x,
           float y, float w, float h) {
    // A radius of half the height rounds the ends fully: a pill 64 high gets 32.
    RoundedRect* pill = Rounded(parent, name, fill, h * 0.5f);
    pill->SetRaycastTarget(false);
    TopLeft(pill->GetRectTransform(), x, y, w, h);
    Text* label = Label(pill->node(), labelName, "", 38.0f, text, TextAnchor::MiddleCenter, true);
    label->SetWrap(false);
    // Only the label is returned; a caller that needs the pill itself takes the label's parent, as
    // the requirement rows do.
    return label;
}

// An icon followed by a value, sized by their own preferred sizes (for rows laid out by groups).
Node* FlowBlock(Node* parent, const std::string& name, const std::string& iconName, Image** icon,
                const std::string& valueName, Text** value, Color colour) {
    RectTransform* block = ui::MakeRect(parent, name);
    auto* group = block->node()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(14.0f);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    // The group sets the children's sizes from what they prefer, and without forced expansion icon
    // and value stay side by side instead of spreading over the block.
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(false, false);
    Image* image = Icon(block->node(), iconName, "");
    // The icon states its size here because the group, not the icon's rect, decides it.
    auto* size = image->node()->AddComponent<LayoutElement>();
    size->SetPreferredWidth(76.0f);
    size->SetPreferredHeight(76.0f);
    if (icon != nullptr) *icon = image;
    // A null value pointer leaves the block with its icon alone, which is how the production arrow
    // is made.
    if (value != nullptr) {
        Text* text = ui::MakeLabel(block->node(), valueName, "", 48.0f, colour, TextAnchor::MiddleLeft, true);
        text->SetWrap(false);
        *value = text;
    }
    return block->node();
}

}  // namespace

// Two holders share the same card: one with price and button, one listing the buildings that must
// come first. The second starts switched off, and both go to the component, which receives the
// window's reach only through the rows' handler.
UpgradeWindowBuildPanel* BuildBuildPanel(Node* parent, UpgradeWindow* window) {
    constexpr float BuildHeight = BuyTop + ButtonHeight + 18.0f;
    constexpr float DependsTop = 110.0f;
    constexpr float RowHeight = 120.0f;
    constexpr float RowStep = 132.0f;
    LayoutElement* element = nullptr;
    Node* panel = PanelNode(parent, "UpgradeWindowBuildPanel", BuildHeight, &element);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowBuildPanel>();

    RectTransform* build = Holder(panel, "buildHolder");
    Heading(build->node(), "buildIcon", "construction", "Build");
    Text* hint =
        Label(build->node(), "buildHint", "Takes one free builder", 34.0f, palette::Bark, TextAnchor::MiddleRight);
    hint->SetWrap(false);
    TopRight(hint->GetRectTransform(), Margin, 26.0f, 460.0f, 68.0f);
    const BuyRow buy = MakeBuyRow(build->node(), BuyTop, "OnBuildClick", "Build", "hand", false);
    ResourcesView* price = buy.price;
    HoldableButton* button = buy.button;
    // The component is captured as a plain pointer. It sits on the panel node above this button,
    // so keep the two in one tree if the layout changes.
    button->OnClick().Subscribe([component](HoldableButton&) { component->OnBuildClick(); });

    RectTransform* depends = Holder(panel, "dependsHolder");
    Heading(depends->node(), "lockIcon", "lock", "Build these first");
    std::vector<UpgradeWindowBuildRequirement*> rows;
    // The rows are a fixed stock of RequirementRows, made once and left inactive; a longer list of
    // requirements needs that constant raised.
    for (int k = 0; k < RequirementRows; ++k) {
        RoundedRect* back = Rounded(depends->node(), "UpgradeWindowBuildRequirement", palette::Paper, 26.0f);
        // Steps of 132 leave 12 between rows 120 high: row 0 starts at 110 and ends at 230, row 1
        // starts at 242.
        TopLeft(back->GetRectTransform(), 16.0f, DependsTop + RowStep * static_cast<float>(k), CardWidth - 32.0f,
                RowHeight);
        Node* rowNode = back->node();
        auto* row = rowNode->AddComponent<UpgradeWindowBuildRequirement>();
        Image* icon = Icon(rowNode, "icon", "");
        TopLeft(icon->GetRectTransform(), 20.0f, 14.0f, 92.0f, 92.0f);
        Text* name = Label(rowNode, "idLabel", "", 40.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
        name->SetWrap(false);
        TopLeft(name->GetRectTransform(), 128.0f, 0.0f, 390.0f, RowHeight);
        Text* level =
            Pill(rowNode, "levelHolder", "levelLabel", palette::Honey, palette::White, 520.0f, 28.0f, 150.0f, 64.0f);
        Node* levelHolder = level->node()->Parent();
        // The left inset of 56 clears the rank icon, which spans 12 to 56 inside the pill.
        level->GetRectTransform()->Stretch(56.0f, 0.0f, 12.0f, 0.0f);
        Image* rankIcon = Icon(levelHolder, "rankIcon", "rank");
        TopLeft(rankIcon->GetRectTransform(), 12.0f, 10.0f, 44.0f, 44.0f);
        HoldableButtonLook look;
        look.Normal = palette::Apricot;
        look.Disabled = palette::Disabled;
        look.FontSize = 38.0f;
        look.Icon = "map";
        HoldableButton* center =
            MakeHoldableButton(rowNode, "Center", "Show", {1.0f, 1.0f}, {0.0f, 0.0f}, {220.0f, 100.0f}, look);
        TopRight(center->node()->GetRectTransform(), 10.0f, 10.0f, 220.0f, 100.0f);
        center->SetHoldeable(false);
        center->OnClick().Subscribe([row](HoldableButton&) { row->Center(); });
        row->SetParts(icon, name, level, levelHolder);
        // The button calls the row's Center, and the slot id reaches the window through this
        // handler. The window is captured as a plain pointer and must outlive the rows.
        row->SetCenterHandler([window](const std::string& slotId) { window->CenterOn(slotId); });
        rowNode->SetActive(false);
        rows.push_back(row);
    }
    depends->node()->SetActive(false);

    component->SetParts(depends->node(), build->node(), price, button, std::move(rows));
    // The base of 126 and step of 132 fit the rows above: for two, 126 + 264 = 390, while the
    // second row ends at 110 + 132 + 120 = 362, leaving 28 below it.
    component->SetHeights(element, BuildHeight, DependsTop + 16.0f, RowStep);
    return component;
}

// Shows a build under way, with a bar and label at the left and a paid skip button at the right.
// The height is fixed, so no LayoutElement is kept.
UpgradeWindowBuildProgressPanel* BuildProgressPanel(Node* parent) {
    constexpr float Height = 212.0f;
    Node* panel = PanelNode(parent, "UpgradeWindowBuildProgressPanel", Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowBuildProgressPanel>();

    Image* icon = Icon(panel, "progressIcon", "hourglass");
    TopLeft(icon->GetRectTransform(), Margin, 26.0f, 68.0f, 68.0f);
    Text* label = Label(panel, "progressLabel", "", CaptionSize, palette::Cocoa, TextAnchor::MiddleLeft, true);
    label->SetWrap(false);
    TopLeft(label->GetRectTransform(), Margin + 84.0f, 26.0f, 540.0f, 68.0f);
    // The width takes off both margins, the button and 36 more, so the bar stops 36 short of the
    // skip button's left edge.
    Image* fill = Bar(panel, "progressFill", Margin, 120.0f, CardWidth - 2.0f * Margin - ButtonWidth - 36.0f, 56.0f,
                      palette::Leaf);

    HoldableButtonLook look;
    look.Normal = palette::SkyTop;
    look.Disabled = palette::Disabled;
    look.FontSize = 42.0f;
    HoldableButton* skip =
        MakeHoldableButton(panel, "OnSkipClick", "Skip", {1.0f, 0.5f}, {0.0f, 0.0f}, {ButtonWidth, 140.0f}, look);
    // Anchor and pivot both lie at the middle of the right edge, so the button stays centred
    // vertically and its right side keeps one margin from the card's edge.
    skip->node()->GetRectTransform()->SetFixed({1.0f, 0.5f}, {-Margin, 0.0f}, {ButtonWidth, 140.0f}, {1.0f, 0.5f});
    skip->SetHoldeable(false);
    Node* content = skip->node()->FindPath("Content");
    // The label is looked up by path inside the button. If either step finds nothing the inset is
    // skipped; renaming "Content" or "Label" in the button's builder would therefore fail silently
    // here.
    if (Node* skipLabel = content != nullptr ? content->FindPath("Label") : nullptr) {
        // The wide right inset moves the word aside for the price, which sits in the same button.
        skipLabel->GetRectTransform()->Stretch(16.0f, 0.0f, 150.0f, 0.0f);
    }
    ResourcesViewLook priceLook;
    priceLook.Slots = 1;
    priceLook.FontSize = 42.0f;
    priceLook.IconSize = 56.0f;
    priceLook.TextColor = palette::White;
    // The price goes under the button's content when there is one, otherwise straight under the
    // button, so the view has a parent either way.
    ResourcesView* price = MakeResourcesView(content != nullptr ? content : skip->node(), "skipPriceView", {1.0f, 0.5f},
                                             {-86.0f, 0.0f}, {150.0f, 76.0f}, priceLook);
    price->SetMarkUnaffordable(true);
    // A dark, half transparent outline sets the white figures off from the button's colour.
    for (Text* amount : price->Labels()) {
        amount->SetOutline(true);
        amount->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    }
    skip->OnClick().Subscribe([component](HoldableButton&) { component->OnSkipClick(); });

    component->SetParts(fill, label, skip, price);
    return component;
}

UpgradeWindowNewRankPanel* BuildNewRankPanel(Node* parent) {
    constexpr float Height = BuyTop + ButtonHeight + 18.0f;
    Node* panel = PanelNode(parent, "UpgradeWindowNewRankPanel", Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowNewRankPanel>();

    Heading(panel, "rankIcon", "rank", "New rank");
    // Rank now, an arrow, the rank to come: right-aligned on the heading's row.
    constexpr float PillWidth = 200.0f;
    // Offsets run leftwards from this edge: the new rank's pill covers the last 200, the arrow
    // lies from 266 to 206 before the edge and the present rank's pill from 472 to 272, which
    // leaves 6 on either side of the arrow.
    const float right = CardWidth - Margin;
    Text* to =
        Pill(panel, "rankToPill", "rankTo", palette::Honey, palette::White, right - PillWidth, 28.0f, PillWidth, 64.0f);
    to->SetOutline(true);
    to->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.45f});
    Image* arrow = Icon(panel, "rankArrow", "arrow");
    TopLeft(arrow->GetRectTransform(), right - PillWidth - 66.0f, 30.0f, 60.0f, 60.0f);
    Text* from = Pill(panel, "rankFromPill", "rankFrom", palette::Paper, palette::Cocoa,
                      right - 2.0f * PillWidth - 72.0f, 28.0f, PillWidth, 64.0f);
    const BuyRow buy = MakeBuyRow(panel, BuyTop, "OnBuildClick", "Upgrade", "upgrade", false);
    ResourcesView* price = buy.price;
    HoldableButton* button = buy.button;
    button->OnClick().Subscribe([component](HoldableButton&) { component->OnBuildClick(); });

    // The present rank goes before the coming one, although the coming one was built first. Both
    // are Text pointers, so a swap would compile and show the ranks reversed.
    component->SetParts(button, price, from, to);
    return component;
}

// Made of a trophy and two lines of text, with nothing to press. The trophy is centred in the
// height: 24 + 112 + 24 = 160.
UpgradeWindowMaxRankPanel* BuildMaxRankPanel(Node* parent) {
    constexpr float Height = 160.0f;
    Node* panel = PanelNode(parent, "UpgradeWindowMaxRankPanel", Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowMaxRankPanel>();
    Image* trophy = Icon(panel, "trophyIcon", "trophy");
    TopLeft(trophy->GetRectTransform(), Margin, 24.0f, 112.0f, 112.0f);
    // Both texts are only starting values; the panel's Show replaces them, whether the top is
    // reached or a rank is still waiting.
    Text* title =
        Label(panel, "maxTitle", "Top rank reached", CaptionSize, palette::Cocoa, TextAnchor::MiddleLeft, true);
    TopLeft(title->GetRectTransform(), 164.0f, 26.0f, 780.0f, 64.0f);
    Text* line = Label(panel, "maxLine", "This building is as grand as it gets.", 34.0f, palette::Bark);
    TopLeft(line->GetRectTransform(), 164.0f, 90.0f, 780.0f, 46.0f);
    component->SetParts(title, line);
    return component;
}

UpgradeWindowMainUpgradePanel* BuildMainUpgradePanel(Node* parent) {
    constexpr float Height = BuyTop + ButtonHeight + 18.0f;
    Node* panel = PanelNode(parent, "UpgradeWindowMainUpgradePanel", Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowMainUpgradePanel>();

    Image* icon = nullptr;
    // The heading's label doubles as the level text, so it starts empty and gets its own name. Its
    // icon comes back through the last argument, for the component to replace with the upgrade's
    // picture.
    Text* level = Heading(panel, "icon", "upgrade", "", &icon);
    level->node()->SetName("levelLabel");
    TopLeft(level->GetRectTransform(), Margin + 84.0f, 26.0f, 230.0f, 68.0f);
    // How far the level has come within the levels of this rank, on the heading's row.
    const float barLeft = Margin + 84.0f + 240.0f;
    Image* fill = Bar(panel, "levelFill", barLeft, 38.0f, CardWidth - Margin - barLeft, 44.0f, palette::Honey);
    const BuyRow buy = MakeBuyRow(panel, BuyTop, "OnUpgradeClick", "Upgrade", "upgrade", true);
    ResourcesView* price = buy.price;
    HoldableButton* button = buy.button;
    button->OnClick().Subscribe([component](HoldableButton&) { component->OnUpgradeClick(); });

    component->SetParts(icon, fill, level, price, button);
    return component;
}

// Makes one card for the upgrade at the given index. Heading and description stay put, while the
// band below them holds three alternatives: the buy row, a strip naming what is missing, and a
// strip for a finished upgrade.
UpgradeWindowUpgradePanel* BuildUpgradePanel(Node* parent, int upgradeIndex) {
    constexpr float Height = 180.0f + ButtonHeight + 18.0f;
    // The index in the name keeps the nodes of several upgrade panels apart.
    Node* panel = PanelNode(parent, "UpgradeWindowUpgradePanel" + std::to_string(upgradeIndex), Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowUpgradePanel>();
    // Set while building, so the component knows its upgrade before it is first filled.
    component->SetUpgradeIndex(upgradeIndex);

    // Equals the 180 in Height above; change both together, or the 18 left below the button band
    // no longer holds.
    constexpr float RowTop = 180.0f;
    UpgradeWindowUpgradePanel::Parts parts;
    parts.icon = Icon(panel, "icon", "");
    TopLeft(parts.icon->GetRectTransform(), Margin, 24.0f, 80.0f, 80.0f);
    parts.title = Label(panel, "title", "", CaptionSize, palette::Cocoa, TextAnchor::MiddleLeft, true);
    parts.title->SetWrap(false);
    TopLeft(parts.title->GetRectTransform(), Margin + 100.0f, 18.0f, 600.0f, 60.0f);
    parts.description = Label(panel, "description", "", BodySize, palette::Bark, TextAnchor::UpperLeft);
    // The description ends at 78 + 92 = 170, which is 10 above the band at 180.
    TopLeft(parts.description->GetRectTransform(), Margin + 100.0f, 78.0f, CardWidth - 2.0f * Margin - 100.0f, 92.0f);

    // Centres the strips in the button band less 16, so that both lie at the same height whichever
    // is shown.
    const float stripTop = RowTop + (ButtonHeight - 16.0f - StripHeight) * 0.5f;
    // The three holders overlap and none is switched off here; choosing the one to show is left to
    // the component.
    RectTransform* upgrade = Holder(panel, "upgradeHolder");
    parts.upgradeHolder = upgrade->node();
    const BuyRow buy = MakeBuyRow(upgrade->node(), RowTop, "OnUpgradeClick", "Upgrade", "upgrade", true);
    parts.priceView = buy.price;
    parts.upgradeButton = buy.button;
    parts.upgradeButton->OnClick().Subscribe([component](HoldableButton&) { component->OnUpgradeClick(); });

    RectTransform* depends = Holder(panel, "dependsHolder");
    RoundedRect* dependsStrip = Rounded(depends->node(), "dependsStrip", palette::Rose.WithAlpha(0.25f), 24.0f);
    TopLeft(dependsStrip->GetRectTransform(), 16.0f, stripTop, CardWidth - 32.0f, StripHeight);
    Image* lock = Icon(dependsStrip->node(), "lockIcon", "lock");
    TopLeft(lock->GetRectTransform(), 20.0f, 14.0f, 56.0f, 56.0f);
    parts.dependsLabel =
        Label(dependsStrip->node(), "dependsLabel", "", 34.0f, palette::Terracotta, TextAnchor::MiddleLeft, true);
    // Starting at 92 and 110 narrower than the strip, the label ends 18 before the strip's right
    // edge.
    TopLeft(parts.dependsLabel->GetRectTransform(), 92.0f, 0.0f, CardWidth - 32.0f - 110.0f, StripHeight);
    parts.dependsHolder = depends->node();

    RectTransform* max = Holder(panel, "maxHolder");
    RoundedRect* maxStrip = Rounded(max->node(), "maxStrip", palette::Leaf.WithAlpha(0.2f), 24.0f);
    TopLeft(maxStrip->GetRectTransform(), 16.0f, stripTop, CardWidth - 32.0f, StripHeight);
    Image* check = Icon(maxStrip->node(), "checkIcon", "check");
    TopLeft(check->GetRectTransform(), 20.0f, 14.0f, 56.0f, 56.0f);
    // This text is fixed, so the label is not among the parts; only its holder is.
    Text* maxLabel =
        Label(maxStrip->node(), "maxLabel", "Fully upgraded", 36.0f, palette::Forest, TextAnchor::MiddleLeft, true);
    TopLeft(maxLabel->GetRectTransform(), 92.0f, 0.0f, 600.0f, StripHeight);
    parts.maxHolder = max->node();

    component->SetParts(parts);
    return component;
}

UpgradeWindowMultiplierPanel* BuildMultiplierPanel(Node* parent) {
    constexpr float Top = 108.0f;
    constexpr float RowHeight = 88.0f;
    constexpr float RowStep = 100.0f;
    LayoutElement* element = nullptr;
    // The starting height suits one row: 108 + 100 + 12 = 220, the same as the base of 120 plus
    // one step that SetHeights is given below.
    Node* panel = PanelNode(parent, "UpgradeWindowMultiplierPanel", Top + RowStep + 12.0f, &element);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowMultiplierPanel>();
    Heading(panel, "bonusIcon", "sparkle", "Bonus");

    std::vector<Node*> rows;
    std::vector<Text*> targets;
    std::vector<Text*> amounts;
    std::vector<Image*> icons;
    // Each pass adds one entry to all four lists, which keeps index i pointing at the same row in
    // each of them. MultiplierRows caps how many bonuses can appear.
    for (int i = 0; i < MultiplierRows; ++i) {
        RoundedRect* row = Rounded(panel, "Row" + std::to_string(i), palette::Paper, 24.0f);
        row->SetRaycastTarget(false);
        TopLeft(row->GetRectTransform(), 16.0f, Top + RowStep * static_cast<float>(i), CardWidth - 32.0f, RowHeight);
        Image* icon = Icon(row->node(), "icon", "star");
        TopLeft(icon->GetRectTransform(), 18.0f, 14.0f, 60.0f, 60.0f);
        // This wording is what a row keeps when the panel has no sentence for its multiplier's
        // variable.
        Text* target =
            Label(row->node(), "target", "A bonus for the village", 36.0f, palette::Cocoa, TextAnchor::MiddleLeft);
        TopLeft(target->GetRectTransform(), 96.0f, 0.0f, 640.0f, RowHeight);
        Text* amount = Label(row->node(), "amount", "", 46.0f, palette::Forest, TextAnchor::MiddleRight, true);
        amount->SetWrap(false);
        TopRight(amount->GetRectTransform(), 24.0f, 0.0f, 190.0f, RowHeight);
        rows.push_back(row->node());
        targets.push_back(target);
        amounts.push_back(amount);
        icons.push_back(icon);
    }
    component->SetParts(std::move(rows), std::move(targets), std::move(amounts), std::move(icons));
    // Show turns these into the height: three rows give 120 + 3 * 100 = 420, and the third ends at
    // 108 + 200 + 88 = 396.
    component->SetHeights(element, Top + 12.0f, RowStep);
    return component;
}

// Lays out a grid of seats for the residents, PersonIcons in all, whatever the building holds. The
// starting height is for one line: 108 + 80 + 14 + 20 = 222.
UpgradeWindowPeoplePanel* BuildPeoplePanel(Node* parent) {
    constexpr float Top = 108.0f;
    constexpr float Size = 80.0f;
    constexpr float Gap = 14.0f;
    LayoutElement* element = nullptr;
    Node* panel = PanelNode(parent, "UpgradeWindowPeoplePanel", Top + Size + Gap + 20.0f, &element);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowPeoplePanel>();
    Heading(panel, "residentsIcon", "workers", "Residents");

    RectTransform* icons = ui::MakeRect(panel, "icons");
    TopLeft(icons, Margin, Top, CardWidth - 2.0f * Margin, (Size + Gap) * 2.0f);
    for (int i = 0; i < PersonIcons; ++i) {
        const int column = i % PersonsPerRow;
        const int line = i / PersonsPerRow;
        // The seat itself is a faint cat; its first child, the marker, the cat who lives there.
        Image* seat = Icon(icons->node(), "Person" + std::to_string(i), "cat");
        seat->SetColor(Color{1.0f, 1.0f, 1.0f, 0.22f});
        TopLeft(seat->GetRectTransform(), (Size + Gap) * static_cast<float>(column),
                (Size + Gap) * static_cast<float>(line), Size, Size);
        // Keep this the seat's first child. The component is handed just the "icons" node, so the
        // order of children is what leads it to seats and markers.
        Icon(seat->node(), "filled", "cat");
    }
    component->SetParts(icons->node());
    // PersonsPerRow goes along so that the component breaks lines where this grid does; 128 + 94
    // gives the 222 of a single line again.
    component->SetHeights(element, Top + 20.0f, Size + Gap, PersonsPerRow);
    return component;
}

UpgradeWindowProductionPanel* BuildProductionPanel(Node* parent) {
    constexpr float Height = 222.0f;
    Node* panel = PanelNode(parent, "UpgradeWindowProductionPanel", Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowProductionPanel>();
    Heading(panel, "productionIcon", "production", "Production");

    // The blocks are added in reading order, what is spent, the arrow, then the outcome, because
    // the horizontal group places them in that order.
    RectTransform* flow = ui::MakeRect(panel, "flow");
    TopLeft(flow, Margin, 108.0f, CardWidth - 2.0f * Margin, 92.0f);
    auto* group = flow->node()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(30.0f);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(false, false);

    UpgradeWindowProductionPanel::Parts parts;
    parts.spendBlock = FlowBlock(flow->node(), "spendBlock", "spendIcon", &parts.spendIcon, "spendValue",
                                 &parts.spendValue, palette::Terracotta);
    Image* arrow = nullptr;
    parts.arrowBlock = FlowBlock(flow->node(), "arrowBlock", "arrowIcon", &arrow, "", nullptr, palette::Cocoa);
    // FlowBlock makes icons without a picture. The arrow and the warning get theirs here since
    // they do not change, whereas the spend and outcome icons are handed to the component.
    arrow->SetIcon("arrow");
    parts.outcomeBlock = FlowBlock(flow->node(), "outcomeBlock", "outcomeIcon", &parts.outcomeIcon, "outcomeValue",
                                   &parts.outcomeValue, palette::Forest);
    Image* warning = nullptr;
    Text* notEnough = nullptr;
    parts.notEnoughBlock = FlowBlock(flow->node(), "notEnoughBlock", "warningIcon", &warning, "notEnoughLabel",
                                     &notEnough, palette::Terracotta);
    warning->SetIcon("warning");
    notEnough->SetText("Not enough workers");
    notEnough->SetFontSize(42.0f);
    // Starts hidden, as the warning is for a building short of workers. Its wording is fixed, so
    // only the block is passed on.
    parts.notEnoughBlock->SetActive(false);

    component->SetParts(parts);
    return component;
}

UpgradeWindowFeedingPanel* BuildFeedingPanel(Node* parent) {
    constexpr float Height = 246.0f;
    constexpr float ColumnTop = 104.0f;
    constexpr float ColumnHeight = 124.0f;
    Node* panel = PanelNode(parent, "UpgradeWindowFeedingPanel", Height);
    Card(panel);
    auto* component = panel->AddComponent<UpgradeWindowFeedingPanel>();

    // Collects the heading's icon first and then one per column, four in all, so the component can
    // give them the same food picture.
    std::vector<Image*> icons;
    Image* headingIcon = nullptr;
    Heading(panel, "foodIcon", "", "Food eaten", &headingIcon);
    icons.push_back(headingIcon);

    // Captions, names and values run in parallel: index 0 is the worker, 1 the house, 2 the
    // village. SetParts below takes the values in that order, so reorder all of them together.
    const char* captions[] = {"Each worker", "This house", "Whole village"};
    const char* names[] = {"perWorker", "perBuilding", "perLocation"};
    Text* values[3] = {};
    const float gap = 14.0f;
    // Three columns and two gaps fill the card between side insets of 16. A card 960 wide would
    // give (960 - 32 - 28) / 3 = 300 each.
    const float width = (CardWidth - 32.0f - 2.0f * gap) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        RoundedRect* column = Rounded(panel, std::string(names[i]) + "Column", palette::Paper, 24.0f);
        column->SetRaycastTarget(false);
        TopLeft(column->GetRectTransform(), 16.0f + (width + gap) * static_cast<float>(i), ColumnTop, width,
                ColumnHeight);
        Text* caption = Label(column->node(), "caption", captions[i], 32.0f, palette::Bark, TextAnchor::MiddleCenter);
        caption->SetWrap(false);
        TopLeft(caption->GetRectTransform(), 0.0f, 8.0f, width, 44.0f);
        Image* icon = Icon(column->node(), "foodIcon", "");
        TopLeft(icon->GetRectTransform(), 30.0f, 58.0f, 54.0f, 54.0f);
        icons.push_back(icon);
        values[i] = Label(column->node(), names[i], "", 42.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
        values[i]->SetWrap(false);
        // Icon and figure share a centre line at 85: 58 + 27 for the icon, 54 + 31 for the figure.
        // The figure ends 10 before the column's right edge.
        TopLeft(values[i]->GetRectTransform(), 96.0f, 54.0f, width - 106.0f, 62.0f);
    }
    component->SetParts(std::move(icons), values[0], values[1], values[2]);
    return component;
}

}  // namespace cv::upgrade_ui
