#pragma once
// The expedition's hero: walks where the stick points (at most half its speed, the stick's
// reach), bobs while walking, stands in front of what lies above it, and opens the loot window
// when it walks into a loot place.
#include "common/event.h"
#include "engine/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Animator;
class LootGameView;
class LootJoystick;
class LootPhysics;
class SpriteRenderer;

class LootHeroController : public Component {
  public:
    float speed = 2.0f;           // world units a second at a full stick
    float animationSpeed = 1.0f;  // of the walk cycle

    void Init(LootGameView* view);
    LootGameView* GameView() const { return gameView; }

    // Wiring (the map builder).
    void SetParts(SpriteRenderer* image, Animator* animator, LootJoystick* stick);
    void SetBody(LootPhysics* physics, BodyId body);
    BodyId Body() const { return body; }
    // Puts the hero (and its body) at a world point.
    void Teleport(Vec2 at);

    // A trigger area reported the hero inside it.
    void OnTriggerEnter(BodyId trigger);

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    SpriteRenderer* heroImage = nullptr;
    Animator* animator = nullptr;
    LootJoystick* joystick = nullptr;
    LootGameView* gameView = nullptr;
    Ref<LootPhysics> physics;
    BodyId body = NoBody;
    Event<BodyId, BodyId>::Handle enterHandle = 0;
};

}  // namespace cv
