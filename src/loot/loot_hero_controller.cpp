/*
 * Turns the stick's direction into the hero's velocity, walk animation, facing and depth, and
 * reports loot places to the game view. SetBody links the node to a physics body and subscribes to
 * the world's trigger events; those come back through OnTriggerEnter, which hands the place to
 * LootGameView::OnLoot. Init supplies that view, and until then triggers are ignored.
 */
#include "loot/loot_hero_controller.h"

#include <cmath>

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"
#include "loot/loot_game_view.h"
#include "loot/loot_joystick.h"
#include "loot/loot_physics.h"
#include "loot/loot_place_view.h"

namespace cv {

void LootHeroController::Init(LootGameView* view) {
    gameView = view;
    if (animator != nullptr) animator->SetSpeed(animationSpeed);
}

void LootHeroController::SetParts(SpriteRenderer* image, Animator* driver, LootJoystick* stick) {
    heroImage = image;
    animator = driver;
    joystick = stick;
}

void LootHeroController::SetBody(LootPhysics* owner, BodyId id) {
    // A handle of 0 means no subscription. The old world is left first, so a second call does not
    // leave this hero subscribed twice.
    if (LootPhysics* old = physics.Get(); old != nullptr && enterHandle != 0) {
        old->World().OnTriggerEnter.Unsubscribe(enterHandle);
    }
    physics = owner;
    body = id;
    enterHandle = 0;
    if (owner == nullptr) return;
    owner->Follow(node(), id);
    enterHandle = owner->World().OnTriggerEnter.Subscribe([this](BodyId trigger, BodyId other) {
        // The event covers the whole world, so entries by other bodies are filtered out. `body` is
        // read when the event fires.
        if (other == body) OnTriggerEnter(trigger);
    });
}

// Moves node and body together, since SetBody made the node follow the body. The node keeps its
// depth.
void LootHeroController::Teleport(Vec2 at) {
    const Vec3 now = node()->Position();
    node()->SetPosition({at.x, at.y, now.z});
    if (LootPhysics* owner = physics.Get(); owner != nullptr && owner->World().IsValid(body)) {
        owner->World().SetPosition(body, at);
    }
}

void LootHeroController::OnTriggerEnter(BodyId trigger) {
    LootPhysics* owner = physics.Get();
    if (gameView == nullptr || owner == nullptr) return;
    // Only loot places carry themselves as their area's data.
    const auto* place = static_cast<const LootPlaceView*>(owner->World().GetUserData(trigger));
    if (place == nullptr || place->IsDestroyed()) return;
    gameView->OnLoot(const_cast<LootPlaceView*>(place));
}

void LootHeroController::Update(float) {
    const Vec2 direction = joystick != nullptr ? joystick->InputDirection() : Vec2{0.0f, 0.0f};
    if (LootPhysics* owner = physics.Get(); owner != nullptr && owner->World().IsValid(body)) {
        // Set on every update, also when the direction is zero, which is what stops the hero. A
        // stick at the rim gives 0.5 * 2 = 1 unit a second with the default speed.
        owner->World().SetVelocity(body, direction * speed);
    }
    const bool walking = std::sqrt(direction.x * direction.x + direction.y * direction.y) > 0.0f;
    if (animator != nullptr) animator->SetBool(Animator::WalkingParameter, walking);
    if (heroImage == nullptr) return;
    // The emoji cat looks left; it turns to face where it walks.
    if (direction.x > 0.0f) heroImage->SetFlipX(true);
    // With no sideways movement neither test holds, so the hero keeps facing the way it last
    // walked.
    if (direction.x < 0.0f) heroImage->SetFlipX(false);
    Node* image = heroImage->node();
    const Vec3 at = image->Position();
    // Depth is taken from height: at y = 1 the hero gets z = 1 and stands in front of something at
    // z = 3.
    image->SetPosition({at.x, at.y, at.y});
}

void LootHeroController::OnDestroy() {
    // The subscribed lambda holds `this`, so it must not outlive the hero. If the physics went
    // first, the Ref is null and there is nothing to leave.
    if (LootPhysics* owner = physics.Get(); owner != nullptr && enterHandle != 0) {
        owner->World().OnTriggerEnter.Unsubscribe(enterHandle);
    }
    enterHandle = 0;
}

}  // namespace cv
