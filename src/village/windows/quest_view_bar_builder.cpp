/*
 * Assembles the quest bar's node tree in code and connects it to the components that run it.
 * BuildQuestViewBar makes a column and adds its children from top to bottom: the level strip, the
 * quest rows, then the two level buttons. The helpers collect pointers to the nodes they make in
 * Parts structs, which SetParts copies into QuestViewButton and QuestViewBar. Rows and level
 * buttons start switched off and taps are only forwarded, so the bar shows no quest until its Init
 * has run.
 */
#include "village/windows/quest_view_bar_builder.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/pill.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/quest_view_bar.h"
#include "village/windows/quest_view_button.h"

namespace cv {
namespace {

// Under the worker counter and the resource bars (which end near y -222), clear of the
// bottom button rows and leaving the right half of the village in view.
constexpr Vec2 BarPosition{24.0f, -246.0f};
constexpr float BarWidth = 540.0f;
constexpr float BarSpacing = 12.0f;
constexpr float StripHeight = 80.0f;
constexpr float RowHeight = 150.0f;
constexpr float LevelButtonHeight = 132.0f;
// The icon's back spans x 20 to 120 (centre 70, width 100), so text from 136 keeps a gap of 16.
// With TextWidth it ends at 136 + 388 = 524, again 16 short of the row's right edge.
constexpr float TextLeft = 136.0f;
constexpr float TextWidth = 388.0f;
constexpr float BodySize = 34.0f;
constexpr float RewardIconSize = 44.0f;

constexpr Color NotCompleted = palette::Paper;
constexpr Color Completed = Color::Rgb(0xC4E6A2);

using pill::Rounded;

Text* Label(Node* parent, const char* name, float size, TextAnchor align, Vec2 anchor, Vec2 position, Vec2 box,
            Vec2 pivot) {
    Text* label = ui::MakeLabel(parent, name, "", size, palette::Cocoa, align, true);
    ui::Place(label->GetRectTransform(), anchor, position, box, pivot);
    label->SetRaycastTarget(false);
    return label;
}

Image* Icon(Node* parent, const char* name, const char* id, Vec2 anchor, Vec2 position, float size) {
    Image* icon = ui::MakeIcon(parent, name, id);
    ui::Place(icon->GetRectTransform(), anchor, position, {size, size});
    icon->SetRaycastTarget(false);
    return icon;
}

// The level strip: the quest scroll, one segment per quest of the level (done ones first, in
// leaf green), and what comes after the level (a further level, or the next village).
void BuildLevelStrip(Node* bar, QuestViewBar::Parts& parts) {
    RectTransform* strip = ui::MakePanel(bar, "levelStrip", {0.0f, 1.0f}, {0.0f, 0.0f}, {BarWidth, StripHeight},
                                         palette::Paper, 30.0f);
    Node* s = strip->node();
    Icon(s, "questIcon", "quest", {0.0f, 0.5f}, {48.0f, 0.0f}, 56.0f);

    // Runs from x 88 to 444: the quest icon ends at 76 and the back of the next icon starts at 540
    // - 48 - 32 = 460.
    RectTransform* segments =
        ui::MakeFixed(s, "segments", {0.0f, 0.5f}, {88.0f, 0.0f}, {BarWidth - 88.0f - 96.0f, 28.0f}, {0.0f, 0.5f});
    auto* row = segments->node()->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(6.0f);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    // Only widths are controlled and stretched, so the segments shown share the strip evenly. Four
    // of them leave 356 - 3 * 6 = 338 units to divide.
    row->SetChildControlSize(true, false);
    row->SetChildForceExpand(true, false);
    // Done segments are created first and so stand on the left. Both kinds get the full count
    // because a level may have no quest completed or all of them; with 2 of 5 completed, the bar
    // shows doneSegment0 and 1, then notDoneSegment0 to 2.
    for (int done = 1; done >= 0; --done) {
        for (int i = 0; i < QuestBarSegments; ++i) {
            const std::string name = (done ? "doneSegment" : "notDoneSegment") + std::to_string(i);
            RoundedRect* segment =
                Rounded(segments->node(), name.c_str(), done ? palette::Leaf : palette::Cocoa.WithAlpha(0.16f), 10.0f);
            segment->GetRectTransform()->SetFixed({0.0f, 0.5f}, {0.0f, 0.0f}, {20.0f, 28.0f}, {0.0f, 0.5f});
            (done ? parts.doneSegments : parts.notDoneSegments).push_back(segment->node());
        }
    }

    RoundedRect* back = Rounded(s, "nextBack", palette::Honey, 30.0f);
    ui::Place(back->GetRectTransform(), {1.0f, 0.5f}, {-48.0f, 0.0f}, {64.0f, 64.0f});
    parts.nextIcon = Icon(s, "nextIcon", "upgrade", {1.0f, 0.5f}, {-48.0f, 0.0f}, 46.0f);
    parts.upgradeSprite = "upgrade";
    parts.nextSprite = "map";
}

QuestViewButton* BuildQuestButton(Node* bar) {
    HoldableButtonLook look;
    look.Normal = NotCompleted;
    look.Disabled = NotCompleted;
    look.Radius = 30.0f;
    HoldableButton* button =
        MakeHoldableButton(bar, "QuestViewButton", "", {0.0f, 1.0f}, {0.0f, 0.0f}, {BarWidth, RowHeight}, look);
    button->SetHoldeable(false);
    HoldableButtonVisual* visual = button->Visual();
    Node* content = visual->Content()->node();
    if (Node* unused = content->Find("Label")) unused->SetActive(false);

    QuestViewButton::Parts parts;
    parts.visual = visual;
    parts.background = visual->Foreground();
    parts.content = content;

    RoundedRect* iconBack = Rounded(content, "iconBack", palette::Peach, 28.0f);
    ui::Place(iconBack->GetRectTransform(), {0.0f, 0.5f}, {70.0f, 0.0f}, {100.0f, 100.0f});
    parts.icon = Icon(content, "icon", "quest", {0.0f, 0.5f}, {70.0f, 0.0f}, 74.0f);
    // The finished mark breathes, so a finished quest asks to be tapped.
    parts.progressComplete = Icon(content, "progressComplete", "check", {0.0f, 0.5f}, {112.0f, 38.0f}, 44.0f)->node();
    auto* beat = parts.progressComplete->AddComponent<PulseAnimationView>();
    beat->SetSizes({1.0f, 1.15f});
    beat->SetDuration(1.0f);

    // Covers 10 to 90 from the top of the row. The progress bar and the rewards start at 150 - 12
    // - 44 = 94 at the highest, so a label filling its box stays clear of both.
    parts.label = Label(content, "label", BodySize, TextAnchor::MiddleLeft, {0.0f, 1.0f}, {TextLeft, -10.0f},
                        {TextWidth, 80.0f}, {0.0f, 1.0f});
    parts.label->SetWrap(true);
    parts.label->SetLineSpacing(0.92f);

    // Unfinished: the bar and "value/target".
    RectTransform* progress =
        ui::MakeFixed(content, "progressBar", {0.0f, 0.0f}, {TextLeft, 12.0f}, {TextWidth, 42.0f}, {0.0f, 0.0f});
    parts.progressBar = progress->node();
    RoundedRect* track = Rounded(progress->node(), "progressTrack", palette::Cocoa.WithAlpha(0.12f), 13.0f);
    ui::Place(track->GetRectTransform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {262.0f, 30.0f}, {0.0f, 0.5f});
    RectTransform* fillRect = ui::MakeRect(track->node(), "progressFill");
    // Inset by 5 on each side, the fill has 252 x 20 inside the 262 x 30 track.
    fillRect->Stretch(5.0f, 5.0f, 5.0f, 5.0f);
    parts.progressFill = fillRect->node()->AddComponent<Image>();
    parts.progressFill->SetColor(palette::Honey);
    parts.progressFill->SetFilled(FillMethod::Horizontal, 0.0f);
    parts.progressFill->SetRaycastTarget(false);
    parts.progressLabel = Label(progress->node(), "progressLabel", BodySize, TextAnchor::MiddleRight, {1.0f, 0.5f},
                                {0.0f, 0.0f}, {TextWidth - 272.0f, 42.0f}, {1.0f, 0.5f});
    parts.progressLabel->SetWrap(false);

    // Completed: what collecting pays, each amount after its icon.
    RectTransform* rewards =
        ui::MakeFixed(content, "rewardLabels", {0.0f, 0.0f}, {TextLeft, 12.0f}, {TextWidth, 44.0f}, {0.0f, 0.0f});
    auto* rewardRow = rewards->node()->AddComponent<HorizontalLayoutGroup>();
    // Each icon hangs to the left of its label, from x -48 to -4. The padding of 48 makes room for
    // the first one, and the spacing of 60 holds the next icon and a gap of 12 before it.
    rewardRow->SetPadding({RewardIconSize + 4.0f, 0.0f, 0.0f, 0.0f});
    rewardRow->SetSpacing(RewardIconSize + 16.0f);
    rewardRow->SetChildAlignment(TextAnchor::MiddleLeft);
    rewardRow->SetChildControlSize(true, false);
    rewardRow->SetChildForceExpand(false, false);
    for (int k = 0; k < QuestBarRewardLabels; ++k) {
        const std::string name = "rewardLabel" + std::to_string(k);
        Text* reward = Label(rewards->node(), name.c_str(), BodySize, TextAnchor::MiddleLeft, {0.0f, 0.5f},
                             {0.0f, 0.0f}, {60.0f, 44.0f}, {0.0f, 0.5f});
        reward->SetWrap(false);
        // As a child of the label the icon moves and hides with it; QuestViewButton::Init finds it
        // there and sets the resource's icon.
        Icon(reward->node(), "icon", "quest", {0.0f, 0.5f}, {-RewardIconSize * 0.5f - 4.0f, 0.0f}, RewardIconSize);
        reward->node()->SetActive(false);
        parts.rewardLabels.push_back(reward);
    }

    auto* quest = button->node()->AddComponent<QuestViewButton>();
    quest->SetParts(parts);
    quest->SetColors(NotCompleted, Completed);
    // The handler keeps a bare pointer, which holds because the quest component sits on the
    // button's own node.
    button->OnClick().Subscribe([quest](HoldableButton&) { quest->OnClick(); });
    // Off until QuestViewBar gives the row a quest: QuestViewButton::Init switches it on, Hide off
    // again.
    quest->node()->SetActive(false);
    return quest;
}

// A bright button that fades in when it appears and breathes while it waits.
HoldableButton* BuildLevelButton(Node* bar, const char* name, const char* caption, const char* icon, Color colour) {
    HoldableButtonLook look;
    look.Normal = colour;
    look.Radius = 36.0f;
    look.FontSize = 46.0f;
    look.Icon = icon;
    HoldableButton* button =
        MakeHoldableButton(bar, name, caption, {0.0f, 1.0f}, {0.0f, 0.0f}, {BarWidth, LevelButtonHeight}, look);
    button->SetHoldeable(false);
    button->node()->AddComponent<CanvasGroup>();
    auto* entrance = button->node()->AddComponent<EffectOnEnable>();
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.3f);
    auto* pulse = button->node()->AddComponent<PulseAnimationView>();
    pulse->SetSizes({1.0f, 1.03f});
    pulse->SetDuration(1.4f);
    // Starting switched off matters for the entrance: it plays when QuestViewBar::RefreshButtons
    // enables the node.
    button->node()->SetActive(false);
    return button;
}

}  // namespace

// The returned bar is wired but idle; it needs QuestViewBar::Init, which either hides it or
// subscribes to the quests controller and fills the rows.
QuestViewBar* BuildQuestViewBar(Node* hudCanvas) {
    RectTransform* root =
        ui::MakeFixed(hudCanvas, "questViewBar", {0.0f, 1.0f}, BarPosition,
                      {BarWidth, StripHeight + QuestBarButtons * (RowHeight + BarSpacing) + LevelButtonHeight},
                      {0.0f, 1.0f});
    // Children keep their own sizes and stack from the top in the order they are created, so a
    // switched-off row leaves no gap and the level buttons rise into its place.
    auto* column = root->node()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(BarSpacing);
    column->SetChildAlignment(TextAnchor::UpperLeft);
    column->SetChildControlSize(false, false);
    column->SetChildForceExpand(false, false);

    QuestViewBar::Parts parts;
    BuildLevelStrip(root->node(), parts);
    for (int i = 0; i < QuestBarButtons; ++i) parts.buttons.push_back(BuildQuestButton(root->node()));

    auto* bar = root->node()->AddComponent<QuestViewBar>();
    HoldableButton* levelUp = BuildLevelButton(root->node(), "OnLevelUpClick", "Level up!", "upgrade", palette::Honey);
    HoldableButton* goNext = BuildLevelButton(root->node(), "OnGoNextClick", "Next village", "map", palette::Leaf);
    levelUp->OnClick().Subscribe([bar](HoldableButton&) { bar->OnLevelUpClick(); });
    goNext->OnClick().Subscribe([bar](HoldableButton&) { bar->OnGoNextClick(); });
    parts.levelUpButton = levelUp->node();
    parts.goNextButton = goNext->node();
    // SetParts takes a copy, so it has to come after the last pointer is stored; anything added to
    // parts later would not reach the bar.
    bar->SetParts(parts);
    return bar;
}

}  // namespace cv
