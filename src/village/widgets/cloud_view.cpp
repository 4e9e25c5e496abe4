/*
 * Drifts in world space against the ground's world bounds; a wrap lands exactly on the opposite
 * edge, dropping the overshoot, and without a ground there is no wrap.
 */
#include "village/widgets/cloud_view.h"

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/node.h"

namespace cv {

void CloudView::Update(float dt) {
    Vec3 p = node()->Position();
    p.x += speed * dt;
    if (const SpriteRenderer* picture = ground.Get()) {
        const Rect bounds = picture->WorldBounds();
        if (speed < 0.0f && p.x < bounds.x) p.x = bounds.x + bounds.w;
        if (speed > 0.0f && p.x > bounds.x + bounds.w) p.x = bounds.x;
    }
    node()->SetPosition(p);
}

}  // namespace cv
