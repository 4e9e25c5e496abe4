#include "engine/draw/sprite_renderer.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace cv {

Rect SpriteRenderer::WorldBounds() const {
    const Rect r = LocalBounds();
    const Affine2 m = node()->LocalToWorld();
    const Vec2 c[4] = {m.Apply(Vec2{r.x, r.y}), m.Apply(Vec2{r.x + r.w, r.y}), m.Apply(Vec2{r.x, r.y + r.h}),
                       m.Apply(Vec2{r.x + r.w, r.y + r.h})};
    float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace cv
