/*
 * Draws the start-up screen and keeps it moving. Build makes the node tree from back to front and
 * stores in the view the nodes that later calls need. ShowProgress and ShowSaveError then switch
 * between two looks by showing and hiding those nodes, while Update animates the paws, cats and
 * clouds. Positions are set once in Build, and the bobbing and drifting code later overwrites
 * parts of them, so the stored motion values must agree with the layout.
 */
#include "shell/startup_view.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "common/format.h"
#include "localisation/localizator.h"
#include "localisation/localize_text.h"
#include "shell/palette.h"
#include "shell/save_error_card.h"
#include "shell/shape_graphic.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

constexpr int PawCount = 5;
constexpr float PawSpacing = 112.0f;
// How far past the canvas edge a cloud's centre goes before it wraps. The largest cloud reaches
// 190 units from its centre, so at 320 it is out of sight when it jumps; a bigger cloud may need a
// bigger margin.
constexpr float CloudWrapMargin = 320.0f;

RectTransform* IconAt(Node* parent, const char* name, const char* icon, Vec2 anchor, Vec2 position,
                      float size) {
    Image* image = ui::MakeIcon(parent, name, icon);
    // The box is square, and the icon keeps its own aspect ratio inside it.
    return ui::Place(image->GetRectTransform(), anchor, position, {size, size});
}

ShapeGraphic* EllipseAt(Node* parent, const char* name, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
    ShapeGraphic* shape = ui::MakeShape(parent, name, ShapeKind::Ellipse, color);
    // The ellipses are decoration and must not take pointer hits.
    shape->SetRaycastTarget(false);
    ui::Place(shape->GetRectTransform(), anchor, position, size);
    return shape;
}

// A puffy cloud of three ellipses around the origin of a small node.
RectTransform* CloudCluster(Node* parent, const char* name, Vec2 anchor, Vec2 position, float scale) {
    RectTransform* cloud = ui::MakeFixed(parent, name, anchor, position, {360.0f * scale, 170.0f * scale});
    const Color white{1.0f, 1.0f, 1.0f, 0.92f};
    const Color shade = Color::Rgb(0xE4EEF6, 0.92f);
    // The grey shade comes first, so the white puffs cover all but its lower part. Offsets and
    // sizes are both multiplied by scale, which keeps the cloud's form at any size.
    EllipseAt(cloud->node(), "Shade", shade, {0.5f, 0.5f}, Vec2{10.0f, -22.0f} * scale,
              Vec2{330.0f, 110.0f} * scale);
    EllipseAt(cloud->node(), "Left", white, {0.5f, 0.5f}, Vec2{-95.0f, -15.0f} * scale,
              Vec2{170.0f, 110.0f} * scale);
    EllipseAt(cloud->node(), "Right", white, {0.5f, 0.5f}, Vec2{100.0f, -10.0f} * scale,
              Vec2{180.0f, 120.0f} * scale);
    EllipseAt(cloud->node(), "Top", white, {0.5f, 0.5f}, Vec2{0.0f, 15.0f} * scale,
              Vec2{210.0f, 150.0f} * scale);
    return cloud;
}

}  // namespace

StartupView* StartupView::Build(Scene& scene) {
    Node* canvas = ui::MakeCanvas(scene, "StartupCanvas", 0);
    Node* art = ui::MakeRect(canvas, "Art")->node();

    // White as the graphic's colour leaves the two gradient colours untinted.
    ShapeGraphic* sky = ui::MakeShape(art, "Sky", ShapeKind::VerticalGradient, Color::White());
    sky->SetGradient(palette::SkyTop, palette::Dawn);
    sky->SetRaycastTarget(false);

    // Soft white rings: a yellow glow over the blue sky would turn grey-green.
    EllipseAt(art, "SunHalo", Color{1.0f, 1.0f, 1.0f, 0.16f}, {0.8f, 0.86f}, {0.0f, 0.0f}, {480.0f, 480.0f});
    EllipseAt(art, "SunGlow", Color{1.0f, 0.99f, 0.92f, 0.3f}, {0.8f, 0.86f}, {0.0f, 0.0f}, {340.0f, 340.0f});
    EllipseAt(art, "Sun", Color::Rgb(0xFFD966), {0.8f, 0.86f}, {0.0f, 0.0f}, {240.0f, 240.0f});

    // Added this early because the code below fills the view's lists and pointers as it creates
    // the nodes.
    auto* view = canvas->AddComponent<StartupView>();
    Node* sky2 = ui::MakeRect(art, "Clouds")->node();
    // The second value is the speed in units per second. On a 1080-wide canvas a full pass is 1720
    // units, so CloudA takes about 108 seconds and CloudC about 54. The x anchor must stay 0.5,
    // since Update measures the wrap from the canvas centre.
    view->drifters.push_back({CloudCluster(sky2, "CloudA", {0.5f, 0.93f}, {-330.0f, 0.0f}, 1.0f), 16.0f});
    view->drifters.push_back({CloudCluster(sky2, "CloudB", {0.5f, 0.77f}, {360.0f, 0.0f}, 0.8f), 24.0f});
    view->drifters.push_back({CloudCluster(sky2, "CloudC", {0.5f, 0.55f}, {-120.0f, 0.0f}, 0.65f), 32.0f});

    Node* hills = ui::MakeRect(art, "Hills")->node();
    EllipseAt(hills, "FarLeft", Color::Rgb(0xB2DC93), {0.15f, 0.0f}, {0.0f, 330.0f}, {1150.0f, 580.0f});
    EllipseAt(hills, "FarRight", Color::Rgb(0xA1D283), {0.9f, 0.0f}, {0.0f, 300.0f}, {1250.0f, 640.0f});
    // Made last to overlap the far hills. Its centre is 40 above the bottom edge and its half
    // height 360, so it peaks at 400, against 620 for both far hills.
    EllipseAt(hills, "Near", palette::Leaf, {0.5f, 0.0f}, {0.0f, 40.0f}, {1950.0f, 720.0f});

    Node* village = ui::MakeRect(art, "Village")->node();
    IconAt(village, "TreeFarLeft", "tree", {0.05f, 0.0f}, {0.0f, 520.0f}, 110.0f);
    IconAt(village, "House", "house", {0.19f, 0.0f}, {0.0f, 580.0f}, 150.0f);
    IconAt(village, "Tree", "tree", {0.33f, 0.0f}, {0.0f, 540.0f}, 125.0f);
    IconAt(village, "TreeRight", "tree", {0.7f, 0.0f}, {0.0f, 560.0f}, 115.0f);
    IconAt(village, "Barn", "barn", {0.86f, 0.0f}, {0.0f, 580.0f}, 140.0f);
    IconAt(village, "TreeFarRight", "tree", {0.97f, 0.0f}, {0.0f, 500.0f}, 100.0f);
    IconAt(village, "FlowersLeft", "flowers", {0.1f, 0.0f}, {0.0f, 250.0f}, 72.0f);
    IconAt(village, "FlowersMid", "flowers", {0.58f, 0.0f}, {0.0f, 215.0f}, 66.0f);
    IconAt(village, "WheatA", "wheat", {0.8f, 0.0f}, {0.0f, 300.0f}, 92.0f);
    IconAt(village, "WheatB", "wheat", {0.88f, 0.0f}, {0.0f, 285.0f}, 92.0f);
    IconAt(village, "Bush", "bush", {0.22f, 0.0f}, {0.0f, 330.0f}, 90.0f);
    RectTransform* catLeft = IconAt(village, "CatLeft", "cat", {0.3f, 0.0f}, {0.0f, 240.0f}, 125.0f);
    RectTransform* catRight = IconAt(village, "CatRight", "hero", {0.7f, 0.0f}, {0.0f, 330.0f}, 135.0f);
    IconAt(village, "CatNapping", "cat_sleeping", {0.45f, 0.0f}, {0.0f, 140.0f}, 105.0f);
    // These are hidden while the error shows. The title cat is not listed, because it sits under
    // the title node and disappears with it.
    view->cats = {catLeft->node(), catRight->node(), village->Find("CatNapping")};
    // The base height repeats the y given to IconAt, since Update overwrites that y: 240 with
    // amplitude 10 moves between 230 and 250. The last value is a phase in radians that keeps the
    // cats out of step.
    view->bobbers.push_back({catLeft, 240.0f, 10.0f, 0.0f});
    view->bobbers.push_back({catRight, 330.0f, 8.0f, 1.7f});

    Node* title = ui::MakeRect(canvas, "Title")->node();
    RectTransform* heroCat = IconAt(title, "TitleCat", "cat", {0.5f, 0.8f}, {0.0f, 0.0f}, 240.0f);
    view->bobbers.push_back({heroCat, 0.0f, 14.0f, 0.6f});
    Text* name = ui::MakeLabel(title, "GameName", "Cat Village", 150.0f, palette::White,
                               TextAnchor::MiddleCenter, true);
    name->SetOutline(true);
    name->SetOutlineColor(palette::Cocoa.WithAlpha(0.9f));
    name->SetShadow(true);
    name->SetWrap(false);
    ui::Place(name->GetRectTransform(), {0.5f, 0.685f}, {0.0f, 0.0f}, {1040.0f, 200.0f});
    Text* tagline = ui::MakeLabel(title, "Tagline", "A cosy little village of busy cats", 46.0f,
                                  palette::Cocoa, TextAnchor::MiddleCenter);
    ui::Place(tagline->GetRectTransform(), {0.5f, 0.615f}, {0.0f, 0.0f}, {1000.0f, 70.0f});
    ui::Localize(tagline, "startup_tagline");

    Node* progress = ui::MakeFixed(canvas, "Progress", {0.5f, 0.45f}, {0.0f, 0.0f}, {760.0f, 220.0f})->node();
    view->paws =
        ui::MakeFixed(progress, "Paws", {0.5f, 1.0f}, {0.0f, -60.0f}, {PawSpacing * PawCount, 110.0f})
            ->node();
    for (int i = 0; i < PawCount; ++i) {
        // Paws are centred in slots of 112 units, measured from the row's left edge: 56, 168, 280,
        // 392 and 504 in a row 560 wide.
        RectTransform* paw =
            IconAt(view->paws, "Paw", "workers", {0.0f, 0.5f}, {PawSpacing * (i + 0.5f), 0.0f}, 84.0f);
        // Carries the alpha that Update changes for this paw.
        paw->node()->AddComponent<CanvasGroup>();
    }
    view->status = ui::MakeLabel(progress, "Status", "Opening your village…", 44.0f, palette::Cocoa,
                                 TextAnchor::MiddleCenter);
    // Added directly and not through ui::Localize, which adds nothing for an unknown key: Follow
    // needs the component in either case, because a later status may have a known key.
    view->statusText = view->status->node()->AddComponent<LocalizeText>("startup_opening");
    Follow(view->statusText, view->status, "startup_opening", "Opening your village…");
    ui::Place(view->status->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 45.0f}, {760.0f, 70.0f});

    view->title = title;
    // Built last so that it draws over the rest of the screen.
    view->card = SaveErrorCard::Build(canvas);
    return view;
}

// Undoes everything ShowSaveError hides, so it can be called again after an error, for example on
// a retry. The status node is switched on before its text is set.
void StartupView::ShowProgress(const std::string& key, const std::string& english) {
    showingError = false;
    if (status != nullptr) {
        status->node()->SetActive(true);
        Follow(statusText, status, key, english);
    }
    if (paws != nullptr) paws->SetActive(true);
    if (title != nullptr) title->SetActive(true);
    for (Node* cat : cats) {
        if (cat != nullptr) cat->SetActive(true);
    }
    if (card != nullptr) card->Hide();
}

// Hides the progress parts but leaves sky, hills and houses in place behind the card. The status
// label keeps its text while hidden, so StatusText still returns the last message.
void StartupView::ShowSaveError(const SaveProblem& problem, const std::optional<SaveBackup>& latestBackup) {
    showingError = true;
    if (status != nullptr) status->node()->SetActive(false);
    if (paws != nullptr) paws->SetActive(false);
    // Beaming cats and the game's name over bad news would be the wrong face for it.
    if (title != nullptr) title->SetActive(false);
    for (Node* cat : cats) {
        if (cat != nullptr) cat->SetActive(false);
    }
    if (card != nullptr) card->Show(problem, latestBackup);
}

void StartupView::Follow(LocalizeText* localized, Text* label, const std::string& key, const std::string& english) {
    // The start-up must say what is going on even when the tables are missing or lack the key:
    // the built-in English text stands in.
    const bool known = Localizator::IsLocalizable(key);
    // Set on each call, so a label can go from the English text back to a translated one. With a
    // known key the English text is not used at all.
    localized->SetEnabled(known);
    if (known) {
        localized->SetID(key);
    } else {
        label->SetText(english);
    }
}

std::string StartupView::StatusText() const {
    return status != nullptr ? status->GetText() : std::string();
}

// Empty unless the card is on screen, so an earlier problem is not reported after ShowProgress.
std::string StartupView::ErrorText() const {
    return card != nullptr && card->IsShown() ? card->BodyText() : std::string();
}

void StartupView::Update(float dt) {
    clock += dt;
    // Paw prints light up one after another, left to right.
    if (paws != nullptr && paws->ActiveSelf()) {
        for (int i = 0; i < paws->ChildCount(); ++i) {
            Node* paw = paws->GetChild(i);
            // One pulse takes about 1.1 seconds, and each paw runs 0.16 of a cycle, about 0.18
            // seconds, behind its left neighbour.
            const float wave = std::sin(2.0f * Pi * (clock * 0.9f - i * 0.16f));
            // Cutting off the negative half lets a paw rest for half of each cycle at scale 0.85
            // and alpha 0.35; at the peak it reaches 1.15 and full alpha.
            const float lift = wave > 0.0f ? wave : 0.0f;
            paw->SetLocalScale({0.85f + 0.3f * lift, 0.85f + 0.3f * lift, 1.0f});
            if (auto* group = paw->GetComponent<CanvasGroup>()) group->SetAlpha(0.35f + 0.65f * lift);
        }
    }
    for (const Bobber& b : bobbers) {
        // The height is computed from the clock and not added up, so it cannot drift away from
        // baseY. A full bob takes 1.25 seconds.
        const float y = b.baseY + b.amplitude * std::sin(2.0f * Pi * (clock * 0.8f) + b.phase);
        b.rect->SetAnchoredPositionY(y);
    }
    if (!drifters.empty()) {
        const Canvas* canvas = drifters.front().rect->GetCanvas();
        // The first cloud's canvas serves for all of them. At a width of 1080 the limit is 540 +
        // 320 = 860 on either side of the centre.
        const float half = (canvas != nullptr ? canvas->CanvasSize().x : 1080.0f) * 0.5f + CloudWrapMargin;
        for (const Drifter& d : drifters) {
            Vec2 p = d.rect->AnchoredPosition();
            p.x += d.speed * dt;
            // Only the right edge is tested, so speeds must be positive for a cloud to come round
            // again.
            if (p.x > half) p.x = -half;
            d.rect->SetAnchoredPosition(p);
        }
    }
}

}  // namespace cv
