/*
 * Builds pills by stacking rounded rectangles under one root, in the order shadow, rim, fill.
 * IconSeatAtLeft and ContentLeft derive the same seat size from the pill's height, so callers must
 * pass both the height used in Make.
 */
#include "village/widgets/pill.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/rounded_rect.h"

namespace cv::pill {

RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    // Off by default, so of the pill's layers only the fill can become a raycast target, through
    // tappable.
    shape->SetRaycastTarget(false);
    return shape;
}

RectTransform* Make(Node* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, bool tappable) {
    RectTransform* root = ui::MakeFixed(parent, std::move(name), anchor, position, size);
    // Half the height makes both ends semicircles.
    const float radius = size.y * 0.5f;
    Rounded(root->node(), "Shadow", palette::Shadow, radius)->GetRectTransform()->Stretch(-2.0f, -7.0f, -2.0f, 1.0f);
    Rounded(root->node(), "Rim", Rim, radius);
    // Inset and radius both shrink by 3, which keeps the visible rim equally thick around the
    // curves.
    RoundedRect* fill = Rounded(root->node(), "Fill", palette::Paper, radius - 3.0f);
    fill->GetRectTransform()->Stretch(3.0f, 3.0f, 3.0f, 3.0f);
    fill->SetRaycastTarget(tappable);
    return root;
}

// A height of 60 gives a seat of 48 and returns 54; heights of 12 or less leave no seat and return
// just the inset of 6.
float ContentLeft(float pillHeight) { return IconInset + std::max(0.0f, pillHeight - 2.0f * IconInset); }

Image* IconSeatAtLeft(Node* pill, const std::string& iconId, float pillHeight) {
    const float side = std::max(0.0f, pillHeight - 2.0f * IconInset);
    RoundedRect* seat = Rounded(pill, "IconBack", IconSeat, side * 0.5f);
    ui::Place(seat->GetRectTransform(), {0.0f, 0.5f}, {IconInset + side * 0.5f, 0.0f}, {side, side});
    Image* icon = ui::MakeIcon(seat->node(), "Icon", iconId);
    ui::Place(icon->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {side * 0.8f, side * 0.8f});
    return icon;
}

}  // namespace cv::pill
