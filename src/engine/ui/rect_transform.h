#pragma once
// The rectangle of a UI node, placed relative to its parent's rectangle by anchors (fractions
// of the parent's size), an anchored position (offset of the pivot from the anchor reference
// point) and a size delta (size beyond the anchors' span), all in canvas units.
//
// For a root canvas the rectangle is the whole canvas (screen size / scale factor). The node's
// world space under a screen-space canvas is screen points (pixels, origin bottom-left, y up).
// Values are computed on demand from the parents, so they are always current.
#include <cstdint>

#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    Vec2 SizeDelta() const { return sizeDelta; }
    Vec2 Pivot() const { return pivot; }
    void SetAnchorMin(Vec2 v) { Touch(anchorMin, v); }
    void SetAnchorMax(Vec2 v) { Touch(anchorMax, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        Touch(anchorMin, min);
        Touch(anchorMax, max);
    }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition = v; }  // never changes sizes
    void SetAnchoredPositionX(float x) { anchoredPosition.x = x; }
    void SetAnchoredPositionY(float y) { anchoredPosition.y = y; }
    void SetSizeDelta(Vec2 v) { Touch(sizeDelta, v); }
    // Keeps the rectangle where it is in the parent (the anchored position moves with the pivot).
    void SetPivot(Vec2 v) { Touch(pivot, v); }
    void SetPivotKeepingPlace(Vec2 v);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 OffsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vec2 OffsetMax() const {
        return anchoredPosition + Vec2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
    }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // Common set-ups.
    // Fixed size, anchored at one point of the parent (anchors together).
    void SetFixed(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotValue = {0.5f, 0.5f});
    // Fills the parent, inset by the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Size along one axis (0 = x, 1 = y) regardless of the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetWidth(float w) { SetSizeWithCurrentAnchors(0, w); }
    void SetHeight(float h) { SetSizeWithCurrentAnchors(1, h); }

    // ---- computed
    // The parent's rectangle size (0 x 0 under a node without a RectTransform).
    Vec2 ParentSize() const;
    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // The rectangle in the node's own space: its pivot is the origin.
    Rect GetRect() const;
    // The local position x, y the anchors give (the pivot's place in the parent's space).
    Vec2 AnchorLocalPosition() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect GetWorldRect() const;
    // World position of the pivot.
    Vec3 WorldPivot() const;

    // The root canvas above (or on) this node; null when none.
    Canvas* GetCanvas() const;
    // Screen points <-> this rectangle's local space (pivot at the origin). False when the
    // node is under no canvas, or a world-space canvas has no camera.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Screen point of a local point (pivot at the origin).
    Vec2 LocalPointToScreenPoint(Vec2 local) const;
    // The rectangle's bounds in screen points.
    Rect GetScreenRect() const;

    // Bumped by every change that can move or resize any rectangle (sizes, anchors, pivots,
    // parents, the screen); computed sizes are cached against it.
    static void MarkLayoutChanged() { ++layoutVersion; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Canvas;
    friend class Node;
    friend struct LayoutUtility;

    void Touch(Vec2& field, Vec2 value) {
        if (field == value) return;
        field = value;
        ++layoutVersion;
    }
    Vec2 ComputeSize() const;

    static inline std::uint64_t layoutVersion = 1;
    mutable std::uint64_t sizeVersion = 0;
    mutable Vec2 cachedSize;
    mutable float sizeScreenW = 0, sizeScreenH = 0;
    // Sizes offered to layout groups, cached for one layout pass (see LayoutUtility).
    mutable std::uint64_t layoutStamp[2] = {0, 0};
    mutable float layoutMin[2] = {0, 0}, layoutPreferred[2] = {0, 0}, layoutFlexible[2] = {0, 0};

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    Canvas* ownCanvas = nullptr;  // a canvas on the same node drives the rectangle
};

}  // namespace cv
