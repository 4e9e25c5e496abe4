/*
 * Carries the world point back into the node's local space and tests it there against the
 * unrotated shape.
 */
#include "engine/input/world_collider.h"

#include "engine/scene/node.h"

namespace cv {

bool WorldCollider::ContainsWorldPoint(Vec2 world) const {
    Affine2 inverse;
    // A transform without an inverse catches nothing.
    if (!node()->LocalToWorld().Inverse(inverse)) return false;
    const Vec2 local = inverse.Apply(world) - offset;
    if (shape == ColliderShape::Circle) return local.SqrMagnitude() <= radius * radius;
    return local.x >= -size.x * 0.5f && local.x <= size.x * 0.5f && local.y >= -size.y * 0.5f &&
           local.y <= size.y * 0.5f;
}

}  // namespace cv
