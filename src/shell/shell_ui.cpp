/*
 * Creates UI nodes and sets up their components in one call. The builders of rects, shapes, icons,
 * labels and panels all go through MakeRect, so a new node first fills its parent and the caller
 * can then move it with Place. Later siblings draw over earlier ones, so the order of calls
 * decides the layering. Localize is a separate step after MakeLabel.
 */
#include "shell/shell_ui.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "localisation/localize_text.h"
#include "shell/palette.h"

namespace cv::ui {
namespace {

// Reuses a RectTransform the node already has, so that it does not end up with two.
RectTransform* EnsureRect(Node* node) {
    if (RectTransform* rt = node->GetRectTransform()) return rt;
    return node->AddComponent<RectTransform>();
}

}  // namespace

Node* MakeCanvas(Scene& scene, std::string name, int sortingOrder) {
    Node* root = scene.CreateNode(std::move(name));
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return root;
}

Node* MakeCanvasUnder(Node* parent, std::string name, int sortingOrder) {
    Node* root = parent->CreateChild(std::move(name));
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return root;
}

RectTransform* MakeRect(Node* parent, std::string name) {
    Node* node = parent->CreateChild(std::move(name));
    RectTransform* rt = EnsureRect(node);
    rt->Stretch();
    return rt;
}

RectTransform* MakeFixed(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    RectTransform* rt = MakeRect(parent, std::move(name));
    // Replaces the fill-the-parent layout that MakeRect has just set.
    rt->SetFixed(anchor, position, size, pivot);
    return rt;
}

RectTransform* Place(RectTransform* rt, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    rt->SetFixed(anchor, position, size, pivot);
    return rt;
}

ShapeGraphic* MakeShape(Node* parent, std::string name, ShapeKind kind, Color color, float cornerRadius) {
    RectTransform* rt = MakeRect(parent, std::move(name));
    auto* shape = rt->node()->AddComponent<ShapeGraphic>();
    shape->SetKind(kind);
    shape->SetColor(color);
    shape->SetCornerRadius(cornerRadius);
    return shape;
}

Image* MakeIcon(Node* parent, std::string name, std::string iconId) {
    RectTransform* rt = MakeRect(parent, std::move(name));
    auto* image = rt->node()->AddComponent<Image>();
    image->SetIcon(std::move(iconId));
    image->SetPreserveAspect(true);
    // Icons and labels stay out of pointer hits, so a press on them can reach the shape beneath,
    // such as a button's fill.
    image->SetRaycastTarget(false);
    return image;
}

Text* MakeLabel(Node* parent, std::string name, std::string text, float fontSize, Color color,
                TextAnchor alignment, bool bold) {
    RectTransform* rt = MakeRect(parent, std::move(name));
    auto* label = rt->node()->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetBold(bold);
    label->SetRaycastTarget(false);
    return label;
}

RectTransform* MakePanel(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, Color fill,
                         float cornerRadius) {
    RectTransform* root = MakeFixed(parent, std::move(name), anchor, position, size);
    // Made before the fill so that it lies under it. Negative insets push it out by 4 on both
    // sides and 14 below, and the top is pulled in by 2: a 400 x 300 panel gets a 408 x 312
    // shadow.
    ShapeGraphic* shadow = MakeShape(root->node(), "Shadow", ShapeKind::Box, palette::Shadow, cornerRadius);
    shadow->GetRectTransform()->Stretch(-4.0f, -14.0f, -4.0f, 2.0f);
    shadow->SetRaycastTarget(false);
    MakeShape(root->node(), "Fill", ShapeKind::Box, fill, cornerRadius);
    return root;
}

ShapeGraphic* PanelFill(RectTransform* panel) {
    // Looks the child up by the name MakePanel gives it, so the two names must change together. A
    // null panel, or one without that child, gives null.
    Node* fill = panel != nullptr ? panel->node()->FindPath("Fill") : nullptr;
    return fill != nullptr ? fill->GetComponent<ShapeGraphic>() : nullptr;
}

LocalizeText* Localize(Text* label, const std::string& key) {
    // An unknown key adds no component, which leaves the label's text as it was set.
    if (label == nullptr || !Localizator::IsLocalizable(key)) return nullptr;
    return label->node()->AddComponent<LocalizeText>(key);
}

}  // namespace cv::ui
