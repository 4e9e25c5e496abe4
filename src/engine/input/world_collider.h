#pragma once
// Makes a world object (not under a canvas) catch pointer events: a rectangle or circle in world
// units around the node's position (scaled by its world scale), moved by an offset.
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

enum class ColliderShape { Rect, Circle };

class WorldCollider : public Component {
public:
    ColliderShape Shape() const { return shape; }
    void SetShape(ColliderShape value) { shape = value; }
    Vec2 Size() const { return size; }  // rectangle width, height
    void SetSize(Vec2 value) {
        shape = ColliderShape::Rect;
        size = value;
    }
    float Radius() const { return radius; }
    void SetRadius(float value) {
        shape = ColliderShape::Circle;
        radius = value;
    }
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value) { offset = value; }

    bool ContainsWorldPoint(Vec2 world) const;

private:
    ColliderShape shape = ColliderShape::Rect;
    Vec2 size{1.0f, 1.0f};
    float radius = 0.5f;
    Vec2 offset;
};

}  // namespace cv
