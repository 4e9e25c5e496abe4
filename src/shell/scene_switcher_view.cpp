/*
 * Builds a curtain of two clouds and slides it shut or open. Build makes the strip and its clouds
 * and hands them to the view through SetClouds. Close and Open both go through Slide, which starts
 * from a fixed position and moves the right cloud as the mirror image of the left. FitStrip scales
 * the strip to the canvas width, so cloud positions stay in strip units whatever the window's
 * size.
 */
#include "shell/scene_switcher_view.h"

#include <algorithm>
#include <utility>

#include "engine/assets/templates.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

// Half of the strip that is on screen: 480 units then lies 80 units past the edge, room for the
// puffs that stick out of a cloud's inner edge.
constexpr float VisibleHalfStrip = 400.0f;
// Tied to the values around it: 400 visible units plus 80 make the 480 of the open position.
// Raising this alone would allow puffs that still show at the screen edge when the curtain is
// open.
constexpr float PuffReach = 80.0f;
// A closed cloud runs from the middle out to 640 units, well past the 400 that are on screen.
constexpr float CloudWidth = 640.0f;
constexpr int PuffCount = 11;

constexpr Color CloudWhite = Color::Rgb(0xFFFFFF);
constexpr Color CloudShade = Color::Rgb(0xDCE7F1);
constexpr Color CloudLow = Color::Rgb(0xEEF4FA);

// One cloud: a body over its side of the screen and a column of puffs along its inner edge.
// side is -1 for the left cloud (its inner edge is its right edge), +1 for the right one.
RectTransform* BuildCloud(Node* strip, const char* name, float side) {
    RectTransform* cloud = ui::MakeRect(strip, name);
    cloud->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    // The pivot lies on the inner edge, so the anchored x is where that edge stands: at 0 both
    // clouds meet in the middle of the strip.
    cloud->SetPivot({side < 0 ? 1.0f : 0.0f, 0.5f});
    cloud->SetSizeDelta({CloudWidth, 0.0f});
    cloud->SetAnchoredPosition(
        {side < 0 ? SceneSwitcherView::LeftOpenX : SceneSwitcherView::RightOpenX, 0.0f});

    ShapeGraphic* body = ui::MakeShape(cloud->node(), "Body", ShapeKind::VerticalGradient, Color::White());
    body->SetGradient(CloudWhite, CloudLow);
    const float edgeAnchor = side < 0 ? 1.0f : 0.0f;
    // The shaded undersides first, then the puffs over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < PuffCount; ++i) {
            // Runs from 0 to 1 over the height: puff 0 is centred on the bottom edge, puff 5
            // halfway, puff 10 on the top edge.
            const float f = static_cast<float>(i) / (PuffCount - 1);
            // Inset changes every 2 puffs and height every 3, so the outline repeats only after 6.
            const float inset = (i % 2 == 0) ? 70.0f : 115.0f;
            const float height = (i % 3 == 0) ? 230.0f : 200.0f;
            // A puff reaches half its width past its centre: keep that within PuffReach of the edge.
            const float width = std::min(260.0f, 2.0f * (inset + PuffReach) - 10.0f);
            const Vec2 offset{side * inset, pass == 0 ? -20.0f : 0.0f};
            ShapeGraphic* puff = ui::MakeShape(cloud->node(), pass == 0 ? "PuffShade" : "Puff",
                                               ShapeKind::Ellipse, pass == 0 ? CloudShade : CloudWhite);
            ui::Place(puff->GetRectTransform(), {edgeAnchor, f}, offset, {width, height});
        }
    }
    return cloud;
}

}  // namespace

// The pointers are kept without ownership, so the rects must live as long as the view uses them.
void SceneSwitcherView::SetClouds(RectTransform* left, RectTransform* right, RectTransform* stripRect) {
    cloudLeft = left;
    cloudRight = right;
    strip = stripRect;
    FitStrip();
}

void SceneSwitcherView::Close(std::function<void()> onComplete) {
    Slide(LeftOpenX, ClosedX, std::move(onComplete));
}

void SceneSwitcherView::Open(std::function<void()> onComplete) {
    Slide(ClosedX, LeftOpenX, std::move(onComplete));
}

void SceneSwitcherView::Slide(float fromX, float toX, std::function<void()> onComplete) {
    // With no clouds to move, the callback runs at once, so a scene load waiting for the curtain
    // still happens.
    if (cloudLeft == nullptr || cloudRight == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    FitStrip();
    TweenManager& tweens = TweenManager::Main();
    // An earlier slide would otherwise go on writing positions against the new one.
    tweens.KillTarget(cloudLeft);
    tweens.KillTarget(cloudRight);
    cloudLeft->SetAnchoredPositionX(fromX);
    cloudRight->SetAnchoredPositionX(-fromX);
    RectTransform* left = cloudLeft;
    RectTransform* right = cloudRight;
    // On Close the left cloud goes from -480 to 0 while the right goes from 480 to 0.
    tweens.TweenFloat(left, fromX, toX, duration, [left](float x) { left->SetAnchoredPositionX(x); });
    Tween rightTween = tweens.TweenFloat(right, -fromX, -toX, duration,
                                         [right](float x) { right->SetAnchoredPositionX(x); });
    // Both slides last equally long, so hanging the callback on one of them is enough and calls it
    // once.
    if (onComplete) rightTween.OnComplete(std::move(onComplete));
}

bool SceneSwitcherView::IsAnimating() const {
    const TweenManager& tweens = TweenManager::Main();
    return (cloudLeft != nullptr && tweens.IsTweening(cloudLeft)) ||
           (cloudRight != nullptr && tweens.IsTweening(cloudRight));
}

// Repeated here so the strip follows a canvas whose width changes, also in the middle of a slide.
void SceneSwitcherView::LateUpdate(float) {
    FitStrip();
}

void SceneSwitcherView::FitStrip() {
    if (strip == nullptr) return;
    const Canvas* canvas = strip->GetCanvas();
    if (canvas == nullptr) return;
    const float width = canvas->CanvasSize().x;
    if (width <= 0.0f) return;
    strip->node()->SetLocalScale({width / (2.0f * VisibleHalfStrip), 1.0f, 1.0f});
}

void SceneSwitcherView::RegisterTemplate() {
    if (!Templates::IsRegistered(TemplateName)) Templates::Register(std::string(TemplateName), &Build);
}

Node* SceneSwitcherView::Build(Node* parent) {
    Node* root = parent != nullptr
                     ? parent->CreateChild("SceneSwitcherView")
                     : ui::MakeCanvas(SceneManager::Main().KeptScene(), "SceneSwitcherView", SortingOrder);
    // The strip is anchored to the root, so a root without a rect is given one.
    if (root->GetRectTransform() == nullptr) root->AddComponent<RectTransform>()->Stretch();
    RectTransform* stripRect = ui::MakeRect(root, "Clouds");
    stripRect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    stripRect->SetSizeDelta({StripWidth, 0.0f});
    RectTransform* left = BuildCloud(stripRect->node(), "CloudLeft", -1.0f);
    RectTransform* right = BuildCloud(stripRect->node(), "CloudRight", 1.0f);
    auto* view = root->AddComponent<SceneSwitcherView>();
    view->SetClouds(left, right, stripRect);
    return root;
}

}  // namespace cv
