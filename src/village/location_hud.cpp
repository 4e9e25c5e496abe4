/*
 * Builds the location screen's fixed controls under a canvas and returns pointers to them in a
 * LocationHud. Navigation buttons go into a row at the bottom left and a column at the bottom
 * right, whose layout groups place them; the counters are anchored to the top edge on their own.
 * No click handlers are attached here, so the caller wires the buttons through the returned
 * struct.
 */
#include "village/location_hud.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/hard_indicator.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/resource_view_bar.h"
#include "village/widgets/units_indicator.h"

namespace cv {
namespace {

// Row and column sizes derive from this. The row is 1080 - 56 - 190 - 10 = 824 wide, and four
// buttons with three gaps of 18 take 4 * 190 + 54 = 814.
constexpr Vec2 NavButtonSize{190.0f, 176.0f};
constexpr float NavMargin = 28.0f;
// Four buttons side by side, clear of the right-hand column.
constexpr float LeftRowWidth = 1080.0f - 2.0f * NavMargin - NavButtonSize.x - 10.0f;

// A square button with its icon above a short caption, the game's bottom-bar look.
HoldableButton* NavButton(Node* parent, const char* name, const char* caption, const char* icon, Color colour,
                          Text** captionOut = nullptr) {
    HoldableButtonLook look;
    look.Normal = colour;
    look.Radius = 40.0f;
    look.FontSize = 34.0f;
    // The builder gets an empty caption because the button carries its own icon and text. Position
    // and anchor hardly matter, as the parent's layout group places the button.
    HoldableButton* button = MakeHoldableButton(parent, name, "", {0.5f, 0.5f}, {0.0f, 0.0f}, NavButtonSize, look);
    button->SetHoldeable(false);
    RectTransform* content = button->Visual()->Content();
    // Hides the builder's own label, if there is one, so that it can't overlap the icon and
    // caption added below.
    if (Node* empty = content->node()->Find("Label")) empty->SetActive(false);
    Image* picture = ui::MakeIcon(content->node(), "Icon", icon);
    ui::Place(picture->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -64.0f}, {96.0f, 96.0f});
    Text* text = ui::MakeLabel(content->node(), "Caption", caption, 32.0f, palette::White, TextAnchor::MiddleCenter,
                               true);
    text->SetOutline(true);
    text->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    text->SetWrap(false);
    // Anchored to the bottom edge while the icon hangs from the top. The width leaves 12 units of
    // the button free, and wrapping is off, so a caption must be short enough for one line.
    ui::Place(text->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 30.0f}, {NavButtonSize.x - 12.0f, 44.0f});
    if (captionOut != nullptr) *captionOut = text;
    return button;
}

// A row of buttons that closes up around the hidden ones.
Node* ButtonRow(Node* canvas, const char* name, Vec2 anchor, Vec2 pivot, TextAnchor alignment) {
    RectTransform* row = ui::MakeFixed(canvas, name, anchor, {0.0f, 0.0f}, {LeftRowWidth, NavButtonSize.y}, pivot);
    // The margin has to point into the screen: an anchor on the left gives x = 28, one on the
    // right gives -28.
    row->SetAnchoredPosition({anchor.x < 0.5f ? NavMargin : -NavMargin, NavMargin});
    auto* layout = row->node()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(18.0f);
    layout->SetChildAlignment(alignment);
    // The group only positions its children. With size control and expansion off, the buttons keep
    // NavButtonSize however many are visible.
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    return row->node();
}

// A column of buttons up the right edge that closes up around the hidden ones: the bottom row
// is the left side's, so a phone's width holds every button at once.
Node* ButtonColumn(Node* canvas, const char* name) {
    // Room for three buttons and the two gaps between them: 3 * 176 + 2 * 18 = 564. A fourth
    // button or another spacing needs this changed too.
    const float height = NavButtonSize.y * 3.0f + 18.0f * 2.0f;
    RectTransform* column =
        ui::MakeFixed(canvas, name, {1.0f, 0.0f}, {0.0f, 0.0f}, {NavButtonSize.x, height}, {1.0f, 0.0f});
    column->SetAnchoredPosition({-NavMargin, NavMargin});
    auto* layout = column->node()->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(18.0f);
    layout->SetChildAlignment(TextAnchor::LowerRight);
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    return column->node();
}

}  // namespace

// The order of the calls is the order on screen, because the layout groups arrange children as
// they were added.
LocationHud BuildLocationHud(Node* canvas) {
    LocationHud hud;
    Node* left = ButtonRow(canvas, "NavigationLeft", {0.0f, 0.0f}, {0.0f, 0.0f}, TextAnchor::LowerLeft);
    hud.castleButton = NavButton(left, "castleButton", "Castle", "castle", palette::Honey);
    hud.villageButton = NavButton(left, "villageButton", "Village", "village", palette::Leaf);
    hud.lootButton = NavButton(left, "lootButton", "Loot", "loot", palette::Apricot);
    hud.minerButton = NavButton(left, "minerButton", "Mine", "mine", palette::Slate);
    hud.mapButton = NavButton(left, "OnMapClick", "Map", "map", palette::SkyTop);

    Node* right = ButtonColumn(canvas, "NavigationRight");
    // Passing the address makes NavButton store the caption's Text in the hud, so that it can be
    // changed later. The rename on the next line relies on that having happened.
    hud.x2Button = NavButton(right, "OnX2Click", "Boost!", "boost", palette::Rose, &hud.x2AdsButtonText);
    hud.x2AdsButtonText->node()->SetName("x2AdsButtonText");
    hud.workersButton = NavButton(right, "workersButton", "Workers", "workers", palette::Leaf);
    hud.shopButton = NavButton(right, "OnShopClick", "Shop", "shop", palette::Apricot);

    hud.unitsBar = MakeUnitsIndicator(canvas, {0.0f, 1.0f}, {190.0f, -70.0f});
    hud.unitsBar->node()->SetName("unitsBar");
    hud.hardIndicator = MakeHardIndicator(canvas, {1.0f, 1.0f}, {-190.0f, -70.0f});
    // The gem counter is also the way into the shop, as its "+" promises.
    Node* gemArea = hud.hardIndicator->ButtonArea();
    // The button component is added to the indicator's existing area instead of going through
    // NavButton, so the counter keeps its own look. ButtonArea must therefore return a node.
    hud.gemShopButton = gemArea->AddComponent<HoldableButton>();
    hud.gemShopButton->SetHoldeable(false);

    hud.goldBar = MakeResourceViewBar(canvas, ResourceId::Gold, {0.5f, 1.0f}, {0.0f, -80.0f}, {380.0f, 110.0f});
    hud.goldBar->node()->SetName("goldBar");
    return hud;
}

}  // namespace cv
