/*
 * Builds a demo scene that shows the widgets side by side on one board. RegisterWidgetGallery ties
 * the scene name to BuildWidgetGallery, which makes the world, the canvas, the header and the
 * board, then lets three section builders fill the board from top to bottom. The small helpers
 * above them wrap the placing of shapes, captions, headings and tiles. Clicks are handled by
 * lambdas that hold pointers to the nodes they change, so no gallery object has to stay alive.
 */
#include "village/widgets/widget_gallery.h"

#include <memory>
#include <string>

#include "common/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/scene_switcher.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/fly_sin_view.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/rounded_rect.h"
#include "village/widgets/tooltip_view_controller.h"
#include "village/widgets/wheat_swing.h"

namespace cv {
namespace {

constexpr float BoardWidth = 1020.0f;
constexpr float BoardHeight = 1130.0f;

// A small single-tap button at the board's right edge (the tooltip and replay buttons).
HoldableButton* CornerButton(Node* board, const char* name, const char* label, const char* icon, Color colour,
                             float y) {
    HoldableButtonLook look;
    look.Normal = colour;
    look.FontSize = 34.0f;
    look.Icon = icon;
    // Centred at x 860 and 250 wide, the button covers 735 to 985 of the board's 1020.
    HoldableButton* button =
        MakeHoldableButton(board, name, label, {0.0f, 1.0f}, {860.0f, y}, {250.0f, 96.0f}, look);
    button->SetHoldeable(false);
    return button;
}

RoundedRect* Rounded(Node* parent, const char* name, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rt = ui::MakeFixed(parent, name, anchor, position, size);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    return shape;
}

Text* Caption(Node* parent, const char* name, const std::string& text, Vec2 anchor, Vec2 position, Vec2 size,
              float fontSize = 30.0f, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* label = ui::MakeLabel(parent, name, text, fontSize, palette::Bark, align);
    ui::Place(label->GetRectTransform(), anchor, position, size);
    return label;
}

Text* Heading(Node* parent, const char* name, const char* text, float y) {
    Text* label = ui::MakeLabel(parent, name, text, 42.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
    // The pivot is the middle of the left edge, so x 44 is where the text box begins and headings
    // of different lengths line up.
    ui::Place(label->GetRectTransform(), {0.0f, 1.0f}, {44.0f, y}, {700.0f, 60.0f}, {0.0f, 0.5f});
    return label;
}

// A cream tile holding one animated icon.
RectTransform* Tile(Node* parent, const char* name, float x, float y) {
    // The position is the tile's centre, measured from the parent's top left corner, so y is
    // negative going down.
    RoundedRect* tile = Rounded(parent, name, palette::Cream, {0.0f, 1.0f}, {x, y}, {210.0f, 200.0f});
    tile->SetRadius(32.0f);
    return tile->GetRectTransform();
}

// Buttons take the left column, x 40 to 440, and their counters the right one, x 485 to 985. Both
// are placed from the board's top left corner.
void BuildButtonsSection(Node* board) {
    Heading(board, "ButtonsHeading", "Buttons", -52.0f);

    HoldableButtonLook go;
    go.Normal = palette::Leaf;
    go.Icon = "hand";
    HoldableButton* tap = MakeHoldableButton(board, "TapOrHold", "Tap or hold", {0.0f, 1.0f},
                                             {240.0f, -158.0f}, {400.0f, 128.0f}, go);
    Text* counts = Caption(board, "TapCounts", "Taps: 0   Repeats: 0", {0.0f, 1.0f}, {735.0f, -150.0f},
                           {500.0f, 60.0f}, 34.0f, TextAnchor::MiddleLeft);
    // The counters must outlive this function, because the click handler runs long after it
    // returns. Shared pointers captured by value keep them alive as long as the handler;
    // references to plain locals would dangle.
    auto taps = std::make_shared<int>(0);
    auto repeats = std::make_shared<int>(0);
    tap->OnClick().Subscribe([counts, taps, repeats](HoldableButton& b) {
        // OnClick is raised for repeats during a hold as well as for taps, and IsHolding tells the
        // two apart.
        if (b.IsHolding()) {
            ++*repeats;
        } else {
            ++*taps;
        }
        counts->SetText(Format("Taps: {0}   Repeats: {1}", *taps, *repeats));
    });

    HoldableButtonLook lockedLook;
    lockedLook.Normal = palette::Apricot;
    lockedLook.Icon = "lock";
    HoldableButton* locked = MakeHoldableButton(board, "Locked", "Locked", {0.0f, 1.0f}, {240.0f, -310.0f},
                                                {400.0f, 128.0f}, lockedLook);
    locked->SetInteractable(false);
    locked->SetDisabledHint("Reach rank 2 to unlock");
    Text* lockedCount = Caption(board, "LockedCount", "Locked taps: 0", {0.0f, 1.0f}, {735.0f, -302.0f},
                                {500.0f, 56.0f}, 34.0f, TextAnchor::MiddleLeft);
    auto lockedTaps = std::make_shared<int>(0);
    // The button is not interactable, so its counter listens to OnDisabledClick instead of
    // OnClick.
    locked->OnDisabledClick().Subscribe([lockedCount, lockedTaps](HoldableButton&) {
        // Incremented before formatting, so the first tap shows 1.
        lockedCount->SetText(Format("Locked taps: {0}", ++*lockedTaps));
    });

    HoldableButton* hint = CornerButton(board, "ShowTooltip", "Tooltip", "info", palette::Honey, -50.0f);
    hint->OnClick().Subscribe([](HoldableButton& b) {
        // The bubble is placed at the clicked button itself, at least 200 by 50 in size, and goes
        // away after 3 seconds.
        TooltipViewController::Show(b.node()->GetRectTransform(), "Cats love a good nap", "cat", 200.0f,
                                    50.0f, 3.0f);
    });
}

void BuildRoundedSection(Node* board) {
    Heading(board, "RoundedHeading", "Rounded rectangles", -452.0f);
    struct Sample {
        const char* name;
        const char* caption;
        Vec2 size;
        // Only the first value is read unless `four` is set; entries that list one value leave the
        // other three at 0.
        float radius[4];
        bool four;
        Color color;
    };
    const Sample samples[] = {
        {"Sharp", "r 0", {150.0f, 150.0f}, {0.0f}, false, palette::Rose},
        {"Soft", "r 16", {150.0f, 150.0f}, {16.0f}, false, palette::Honey},
        {"Round", "r 48", {150.0f, 150.0f}, {48.0f}, false, palette::Leaf},
        {"Mixed", "mixed", {150.0f, 150.0f}, {70.0f, 8.0f, 40.0f, 20.0f}, true, palette::SkyTop},
        {"Pill", "pill", {200.0f, 90.0f}, {500.0f}, false, palette::Apricot},
    };
    // The bound is written by hand and must match the number of samples: a larger one reads past
    // the array, a smaller one drops the last shapes.
    for (int i = 0; i < 5; ++i) {
        const Sample& s = samples[i];
        // Centres fall at 110, 310, 510, 710 and 910. The widest sample, 200 across at 910, ends
        // at 1010, just inside the board's 1020.
        const float x = 110.0f + 200.0f * static_cast<float>(i);
        RoundedRect* shape = Rounded(board, s.name, s.color, {0.0f, 1.0f}, {x, -575.0f}, s.size);
        if (s.four) {
            shape->SetRadius(s.radius[0], s.radius[1], s.radius[2], s.radius[3]);
        } else {
            shape->SetRadius(s.radius[0]);
        }
        Caption(board, "Caption", s.caption, {0.0f, 1.0f}, {x, -682.0f}, {200.0f, 44.0f}, 28.0f);
    }
}

void BuildAnimationsSection(Node* board) {
    Heading(board, "AnimationsHeading", "Animations", -765.0f);
    // Shared centre line of the four tiles. They are 200 high and so reach down to -1005, and the
    // captions below are centred at -1033, still within the board's 1130.
    const float y = -905.0f;

    RectTransform* show = Tile(board, "OnShowTile", 125.0f, y);
    Image* gift = ui::MakeIcon(show->node(), "Gift", "gift");
    ui::Place(gift->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    gift->node()->AddComponent<CanvasGroup>();
    auto* entrance = gift->node()->AddComponent<EffectOnEnable>();
    // The gift comes in from 140 units above its place, fully transparent at first, over 0.6
    // seconds.
    entrance->SetFromPos({0.0f, 140.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.6f);

    RectTransform* fly = Tile(board, "FlyTile", 375.0f, y);
    RectTransform* flyHolder =
        ui::MakeFixed(fly->node(), "Holder", {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
    Image* star = ui::MakeIcon(flyHolder->node(), "Star", "star");
    star->node()->AddComponent<FlySinView>()->SetAmplitude(24.0f);

    RectTransform* pulse = Tile(board, "PulseTile", 625.0f, y);
    Image* heart = ui::MakeIcon(pulse->node(), "Heart", "heart");
    ui::Place(heart->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
    auto* beat = heart->node()->AddComponent<PulseAnimationView>();
    beat->SetSizes({1.0f, 1.15f});
    beat->SetDuration(1.2f);

    RectTransform* sway = Tile(board, "SwayTile", 875.0f, y);
    for (int i = 0; i < 3; ++i) {
        Image* wheat = ui::MakeIcon(sway->node(), "Wheat", "wheat");
        // Stalks stand at -52, 0 and 52 from the tile's middle, 30 above its bottom edge. The
        // pivot is at the bottom centre, so WheatSwing's rotation turns each one about its foot; a
        // centred pivot would make the foot swing as well.
        ui::Place(wheat->GetRectTransform(), {0.5f, 0.0f}, {-52.0f + 52.0f * i, 30.0f}, {86.0f, 120.0f},
                  {0.5f, 0.0f});
        // Each stalk has its own component, which draws its own random offset at start, so the
        // three do not sway in step.
        auto* swing = wheat->node()->AddComponent<WheatSwing>();
        swing->SetAmplitude(9.0f);
        swing->SetDuration(2.5f);
    }

    const char* captions[] = {"On show", "Fly", "Pulse", "Sway"};
    for (int i = 0; i < 4; ++i) {
        // The x formula repeats the tile centres 125, 375, 625 and 875, so captions must stay in
        // the same order as the tiles, and moving a tile means moving its caption.
        Caption(board, "Caption", captions[i], {0.0f, 1.0f}, {125.0f + 250.0f * i, y - 128.0f},
                {220.0f, 44.0f});
    }

    HoldableButton* replay = CornerButton(board, "Replay", "Replay", "sparkle", palette::Terracotta, -762.0f);
    Node* giftNode = gift->node();
    replay->OnClick().Subscribe([giftNode](HoldableButton&) {
        // Switching the node off first matters: it is normally active already, and activating it
        // again would change nothing, so EffectOnEnable would have no new enable to react to.
        giftNode->SetActive(false);
        giftNode->SetActive(true);
    });
}

}  // namespace

// Only stores the builder under the scene's name; nothing is built here.
void RegisterWidgetGallery(SceneManager& scenes) {
    scenes.Register(GallerySceneName, &BuildWidgetGallery);
}

void BuildWidgetGallery(Scene& scene) {
    BuildGalleryWorld(scene);

    Node* canvas = ui::MakeCanvas(scene, "GalleryCanvas", 0);
    RectTransform* header = ui::MakePanel(canvas, "Header", {0.5f, 1.0f}, {0.0f, -92.0f}, {620.0f, 110.0f},
                                          palette::Paper, 55.0f);
    Text* title = ui::MakeLabel(header->node(), "Title", "Widget gallery", 58.0f, palette::Cocoa,
                                TextAnchor::MiddleCenter, true);
    (void)title;

    // The Back button is made only when the main scene manager knows a "Location" scene, so the
    // gallery also works in a program that registers no such scene and has nowhere to go back to.
    if (SceneManager::Main().IsRegistered("Location")) {
        HoldableButtonLook backLook;
        backLook.Normal = palette::Bark;
        backLook.FontSize = 36.0f;
        backLook.Icon = "arrow_left";
        HoldableButton* back = MakeHoldableButton(canvas, "Back", "Back", {0.0f, 1.0f}, {130.0f, -92.0f},
                                                  {200.0f, 104.0f}, backLook);
        back->SetHoldeable(false);
        back->OnClick().Subscribe([](HoldableButton&) { SceneSwitcher::Load("Location", true); });
    }

    // The panel is anchored at the canvas's bottom centre and placed by its own centre: 30 + 1130
    // * 0.5 = 595, which leaves a margin of 30 under the board.
    RectTransform* board = ui::MakePanel(canvas, "Board", {0.5f, 0.0f}, {0.0f, 30.0f + BoardHeight * 0.5f},
                                         {BoardWidth, BoardHeight}, palette::Paper, 48.0f);
    // Sections share the board without any layout between them: their headings sit at fixed
    // heights of -52, -452 and -765, so a section that grows taller needs the ones below it moved
    // by hand.
    BuildButtonsSection(board->node());
    BuildRoundedSection(board->node());
    BuildAnimationsSection(board->node());
}

}  // namespace cv
