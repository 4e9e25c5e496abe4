/*
 * Places the sprite's local rectangle in the world through its node's transform.
 */
#include "engine/draw/sprite_renderer.h"

#include "engine/scene/node.h"

namespace cv {

Rect SpriteRenderer::WorldBounds() const { return node()->LocalToWorld().ApplyBounds(LocalBounds()); }

}  // namespace cv
