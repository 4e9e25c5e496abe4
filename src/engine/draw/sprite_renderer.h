#pragma once
// A world sprite: an icon, or a plain shape, of a size in world units around the node's
// position (the pivot says which point of the sprite sits there: (0.5, 0) is the bottom centre).
// World sprites draw before every canvas, ordered by sortingOrder (lower first), then by z
// (larger z farther, drawn first), then by tree order. An Animator on the node or an ancestor
// with "walking" set makes the sprite bob and squash (see walk_cycle.h).
#include <string>

#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

enum class SpriteShape { Icon, Rect, Circle, Ellipse, RoundedRect };

class SpriteRenderer : public Component {
public:
    const std::string& Icon() const { return icon; }
    // Sets the icon and the shape Icon.
    void SetIcon(std::string id) {
        icon = std::move(id);
        shape = SpriteShape::Icon;
    }
    SpriteShape Shape() const { return shape; }
    void SetShape(SpriteShape value) { shape = value; }
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value) { size = value; }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value) { pivot = value; }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    // World units; for RoundedRect.
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float value) { cornerRadius = value; }

    // The sprite's rectangle in the node's local space.
    Rect LocalBounds() const {
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // Its axis-aligned bounds in world space (the ground's bounds limit the village camera).
    Rect WorldBounds() const;

private:
    std::string icon;
    SpriteShape shape = SpriteShape::Rect;
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    float cornerRadius = 0.1f;
};

}  // namespace cv
