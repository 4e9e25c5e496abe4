// The look of the card over a building: a small cream card with the product and its rate, a
// construction countdown card, and two bright badges.
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/building_info_panel.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/rounded_rect.h"

namespace cv {
namespace {

// FrameStep reads these card sizes back through SizeDelta to place the badges, so a change here
// moves them too.
constexpr Vec2 CardSize{260.0f, 156.0f};
constexpr Vec2 TimerSize{230.0f, 112.0f};
constexpr float BadgeSize = 76.0f;
constexpr Color TrackColor = Color::Rgb(0xEADCC6);
constexpr Color CardRim = Color::Rgb(0xE9CFA8);

RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    // The panel floats over the building, so its shapes mustn't catch the taps meant for what lies
    // beneath.
    shape->SetRaycastTarget(false);
    return shape;
}

// A card whose bottom edge sits on the building's point.
RectTransform* Card(Node* parent, const char* name, Vec2 size) {
    RectTransform* card = ui::MakeFixed(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, size, {0.5f, 0.0f});
    // Shadow, rim and fill are made back to front, since later siblings draw over earlier ones.
    // The negative insets let the shadow stick out on three sides.
    Rounded(card->node(), "Shadow", palette::Shadow, 28.0f)->GetRectTransform()->Stretch(-2.0f, -7.0f, -2.0f, 1.0f);
    Rounded(card->node(), "Rim", CardRim, 28.0f);
    // Inset 3 with radius 28 - 3 = 25, which keeps the visible rim equally wide around the
    // corners.
    Rounded(card->node(), "Fill", palette::Paper, 25.0f)->GetRectTransform()->Stretch(3.0f, 3.0f, 3.0f, 3.0f);
    return card;
}

// A rounded track with a fill that grows from the left.
Image* ProgressBar(Node* parent, const char* name, Color fill, float bottom) {
    RoundedRect* track = Rounded(parent, name, TrackColor, 9.0f);
    RectTransform* rt = track->GetRectTransform();
    // Anchored along the parent's bottom edge with 18 free at each side: on the 260 wide card the
    // track is 224 wide and 18 high, and radius 9 makes its ends round.
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetOffsets({18.0f, bottom}, {-18.0f, bottom + 18.0f});
    RectTransform* fillRect = ui::MakeRect(track->node(), "Fill");
    fillRect->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    auto* image = fillRect->node()->AddComponent<Image>();
    image->SetColor(fill);
    // Starts empty; BuildingInfoPanel::FrameStep sets the share from 0 to 1.
    image->SetFilled(FillMethod::Horizontal, 0.0f);
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(Node* parent, const char* name, const char* text, float size, Color colour, TextAnchor align) {
    Text* label = ui::MakeLabel(parent, name, text, size, colour, align, true);
    label->SetWrap(false);
    return label;
}

// Makes a round badge: half of its 76 side as radius turns the rounded square into a circle.
// Returns it switched off, since CheckNewRank decides when it shows.
Node* Badge(Node* parent, const char* name, const char* icon, Color colour, float phase) {
    RectTransform* badge = ui::MakeFixed(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {BadgeSize, BadgeSize});
    Rounded(badge->node(), "Shadow", palette::Shadow, BadgeSize * 0.5f)
        ->GetRectTransform()
        ->Stretch(-1.0f, -5.0f, -1.0f, 1.0f);
    Rounded(badge->node(), "Rim", palette::White, BadgeSize * 0.5f);
    // Radius 38 - 4 = 34 matches the inset of 4, so the white ring has an even width.
    Rounded(badge->node(), "Fill", colour, BadgeSize * 0.5f - 4.0f)->GetRectTransform()->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    Image* picture = ui::MakeIcon(badge->node(), "Icon", icon);
    ui::Place(picture->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {BadgeSize * 0.62f, BadgeSize * 0.62f});
    auto* pulse = badge->node()->AddComponent<PulseAnimationView>();
    pulse->SetSizes({1.0f, 1.08f});
    pulse->SetDuration(1.2f);
    pulse->SetTimeOffset(phase);
    badge->node()->SetActive(false);
    return badge->node();
}

}  // namespace

// Builds the node tree first and attaches the panel last, with its parts filled in. The result
// stays idle until Init gives it a building; the two cards share one origin and FrameStep shows at
// most one of them.
BuildingInfoPanel* MakeBuildingInfoPanel(Node* parent) {
    // The panel's origin is the building's notification point; its cards stand on it.
    RectTransform* root = ui::MakeFixed(parent, "BuildingInfoPanel", {0.5f, 0.5f}, {0.0f, 0.0f}, {CardSize.x, 0.0f},
                                        {0.5f, 0.0f});
    BuildingInfoPanel::Parts parts;

    RectTransform* content = Card(root->node(), "Content", CardSize);
    parts.content = content->node();
    parts.resourceIcon = ui::MakeIcon(content->node(), "ResourceIcon", "");
    ui::Place(parts.resourceIcon->GetRectTransform(), {0.0f, 1.0f}, {52.0f, -44.0f}, {62.0f, 62.0f});
    parts.totalValue = Label(content->node(), "TotalValue", "0", 42.0f, palette::Cocoa, TextAnchor::MiddleLeft);
    // Pivot at the left middle, so the text area starts at 94 and ends at 244, leaving 16 to the
    // card's right edge.
    ui::Place(parts.totalValue->GetRectTransform(), {0.0f, 1.0f}, {94.0f, -44.0f}, {150.0f, 56.0f}, {0.0f, 0.5f});
    parts.perMinuteValue = Label(content->node(), "PerMinuteValue", "", 34.0f, palette::Forest, TextAnchor::MiddleCenter);
    ui::Place(parts.perMinuteValue->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 64.0f}, {CardSize.x - 24.0f, 44.0f});
    parts.noWorkersLabel =
        Label(content->node(), "NoWorkersLabel", "No workers", 34.0f, palette::Terracotta, TextAnchor::MiddleCenter);
    // Same rect as the rate above: UpdatePerMinuteValue shows one and hides the other.
    ui::Place(parts.noWorkersLabel->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 64.0f}, {CardSize.x - 24.0f, 44.0f});
    parts.noWorkersLabel->node()->SetActive(false);
    parts.progressBar = ProgressBar(content->node(), "ProgressBar", palette::Leaf, 18.0f);

    RectTransform* timer = Card(root->node(), "UpgradeTimer", TimerSize);
    parts.upgradeTimer = timer->node();
    Image* builder = ui::MakeIcon(timer->node(), "Icon", "construction");
    ui::Place(builder->GetRectTransform(), {0.0f, 1.0f}, {50.0f, -42.0f}, {54.0f, 54.0f});
    parts.upgradeLabel = Label(timer->node(), "UpgradeLabel", "", 40.0f, palette::Cocoa, TextAnchor::MiddleCenter);
    ui::Place(parts.upgradeLabel->GetRectTransform(), {0.0f, 1.0f}, {146.0f, -42.0f}, {140.0f, 54.0f});
    parts.upgradeProgress = ProgressBar(timer->node(), "UpgradeProgress", palette::Honey, 16.0f);
    timer->node()->SetActive(false);

    // Made after the cards so the badges draw over them. Anchored at the root's bottom middle, the
    // point the cards stand on, so FrameStep can use card sizes as offsets.
    parts.badges = ui::MakeFixed(root->node(), "Badges", {0.5f, 0.0f}, {0.0f, 0.0f}, {BadgeSize, BadgeSize});
    parts.newRank = Badge(parts.badges->node(), "NewRank", "rank", palette::Apricot, 0.0f);
    // Both badges have the same place in the holder, which works because CheckNewRank shows at
    // most one.
    parts.newUpgrade = Badge(parts.badges->node(), "NewUpgrade", "upgrade", palette::Leaf, 0.3f);

    auto* panel = root->node()->AddComponent<BuildingInfoPanel>();
    panel->SetParts(parts);
    return panel;
}

}  // namespace cv
