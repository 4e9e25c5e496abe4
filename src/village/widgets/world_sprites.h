#pragma once
// The two kinds of picture the world screens (the village gallery, the loot map) are drawn from:
// a flat shape on the ground and an icon that stands on its bottom centre.
#include "engine/draw/sprite_renderer.h"
#include "engine/math.h"

namespace cv {

class Node;

// A shape under a new child node at `at` (its depth included: larger is farther).
SpriteRenderer* MakeShapeSprite(Node* parent, const char* name, Vec3 at, SpriteShape shape, Vec2 size, Color color);
// An icon of `size` standing on its bottom centre at `at`, sorted by height: lower draws in front.
SpriteRenderer* MakeStandingIcon(Node* parent, const char* name, const char* icon, Vec2 at, float size);

}  // namespace cv
