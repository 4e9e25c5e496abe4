/*
 * Advances the bodies once a frame, then copies the followed one's place to its node.
 */
#include "loot/loot_physics.h"

#include "engine/scene/node.h"

namespace cv {

void LootPhysics::Follow(Node* target, BodyId body) {
    follower = target;
    followed = body;
}

void LootPhysics::LateUpdate(float dt) {
    world.Step(dt);
    Node* target = follower.Get();
    // The world steps even with nothing to follow.
    if (target == nullptr || !world.IsValid(followed)) return;
    const Vec2 at = world.GetPosition(followed);
    const Vec3 now = target->Position();
    // The node keeps its own depth.
    target->SetPosition({at.x, at.y, now.z});
}

}  // namespace cv
