/*
 * Turns anchors, pivot and size delta into sizes, positions and screen coordinates. Size asks the
 * parent's rectangle for its size, up to a root overlay canvas or a parent without a rectangle,
 * and caches the answer against a version number shared by all rectangles. The setters raise that
 * number when a size input really changes, which makes the other cached sizes stale too.
 * Conversions to and from the screen go through the node's world transform and then the topmost
 * canvas.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"

namespace cv {

void RectTransform::Awake() {
    MarkLayoutChanged();
    // The first rectangle to wake on a node represents it; OnDestroy clears the link only if it
    // still points to itself.
    if (node()->rectTransform == nullptr) node()->rectTransform = this;
    if (ownCanvas == nullptr) ownCanvas = node()->GetComponent<Canvas>();
}

void RectTransform::OnDestroy() {
    MarkLayoutChanged();
    if (node()->rectTransform == this) node()->rectTransform = nullptr;
}

void RectTransform::SetPivotKeepingPlace(Vec2 v) {
    const Vec2 size = Size();
    // With a width of 200, moving the pivot from 0.5 to 0 shifts the anchored position by -100,
    // exactly as far as the pivot moved inside the rectangle.
    const Vec2 shift{(v.x - pivot.x) * size.x, (v.y - pivot.y) * size.y};
    Touch(pivot, v);
    anchoredPosition += shift;
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // The size delta must be set first, as the next line reads it. Offsets of 10 and -20 with a
    // pivot of 0.5 give a size delta of -30 and a position of 10 - 15 = -5.
    Touch(sizeDelta, offsetMax - offsetMin);
    anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotValue) {
    Touch(anchorMin, anchor);
    Touch(anchorMax, anchor);
    Touch(pivot, pivotValue);
    anchoredPosition = position;
    Touch(sizeDelta, size);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    Touch(anchorMin, {0.0f, 0.0f});
    Touch(anchorMax, {1.0f, 1.0f});
    // The upper-right offset points outwards, so the right and top insets are negated.
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vec2 parentSize = ParentSize();
    Vec2 d = sizeDelta;
    if (axis == 0) {
        // Takes off the part the anchors already span. In a parent 400 wide with anchors at 0.25
        // and 0.75, a width of 300 needs a size delta of 300 - 200 = 100.
        d.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        d.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
    Touch(sizeDelta, d);
}

Vec2 RectTransform::ParentSize() const {
    const Node* parent = node()->Parent();
    if (parent == nullptr) return {};
    const RectTransform* prt = parent->GetRectTransform();
    return prt != nullptr ? prt->Size() : Vec2{};
}

Vec2 RectTransform::Size() const {
    // The screen size is compared as well, because a root canvas takes its size from it and a
    // resize need not raise the version. The version starts at 1 and the cached one at 0, so the
    // first call computes.
    if (sizeVersion == layoutVersion && sizeScreenW == Screen::width && sizeScreenH == Screen::height) {
        return cachedSize;
    }
    cachedSize = ComputeSize();
    sizeVersion = layoutVersion;
    sizeScreenW = Screen::width;
    sizeScreenH = Screen::height;
    return cachedSize;
}

Vec2 RectTransform::ComputeSize() const {
    // Anchors and size delta have no effect on a root overlay canvas; a nested canvas is sized by
    // them like other nodes.
    if (ownCanvas != nullptr && ownCanvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay &&
        ownCanvas->IsRootCanvas()) {
        return ownCanvas->CanvasSize();
    }
    const Vec2 ps = ParentSize();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorLocalPosition() const {
    const Node* parent = node()->Parent();
    Vec2 ps;
    Vec2 parentPivot;
    if (parent != nullptr) {
        if (const RectTransform* prt = parent->GetRectTransform()) {
            ps = prt->Size();
            parentPivot = prt->pivot;
        }
    }
    const Vec2 parentMin{-parentPivot.x * ps.x, -parentPivot.y * ps.y};
    const Vec2 anchorMinPoint = parentMin + Vec2{anchorMin.x * ps.x, anchorMin.y * ps.y};
    const Vec2 anchorMaxPoint = parentMin + Vec2{anchorMax.x * ps.x, anchorMax.y * ps.y};
    const Vec2 span = anchorMaxPoint - anchorMinPoint;
    // The reference point lies between the anchors at the pivot's fraction. For a parent 400 wide
    // with its pivot at 0.5, anchors 0 and 1 and an own pivot of 0.25, it is -200 + 100 = -100.
    return anchorMinPoint + Vec2{span.x * pivot.x, span.y * pivot.y} + anchoredPosition;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const Rect r = GetRect();
    const Affine2 m = node()->LocalToWorld();
    out[0] = m.Apply(Vec2{r.x, r.y});
    out[1] = m.Apply(Vec2{r.x, r.y + r.h});
    out[2] = m.Apply(Vec2{r.x + r.w, r.y + r.h});
    out[3] = m.Apply(Vec2{r.x + r.w, r.y});
}


Rect RectTransform::GetWorldRect() const {
    return node()->LocalToWorld().ApplyBounds(GetRect());
}

Vec3 RectTransform::WorldPivot() const { return node()->Position(); }

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (const Node* n = node(); n != nullptr; n = n->Parent()) {
        // The walk goes on to the top, so an outer canvas replaces a nested one.
        if (Canvas* c = n->GetComponent<Canvas>()) found = c;
    }
    return found;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const {
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr) return false;
    Vec2 world;
    if (!canvas->ScreenToCanvasWorld(screenPoint, world)) return false;
    Affine2 inverse;
    // Fails when the transform cannot be inverted, and `local` is then left unwritten.
    if (!node()->LocalToWorld().Inverse(inverse)) return false;
    local = inverse.Apply(world);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && GetRect().Contains(local);
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 local) const {
    const Vec2 world = node()->LocalToWorld().Apply(local);
    const Canvas* canvas = GetCanvas();
    // Without a canvas the world point is returned unchanged.
    return canvas != nullptr ? canvas->CanvasWorldToScreen(world) : world;
}

Rect RectTransform::GetScreenRect() const {
    const Rect r = GetRect();
    const Vec2 corners[4] = {LocalPointToScreenPoint({r.x, r.y}), LocalPointToScreenPoint({r.x, r.y + r.h}),
                             LocalPointToScreenPoint({r.x + r.w, r.y + r.h}),
                             LocalPointToScreenPoint({r.x + r.w, r.y})};
    return BoundingRect(corners, 4);
}

}  // namespace cv
