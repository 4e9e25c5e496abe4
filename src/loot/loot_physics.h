#pragma once
// The expedition's physics world as a scene object: the hero's body, the map's walls and the
// loot places' trigger areas live in it. It steps after the frame's updates have set the
// hero's velocity, then puts the hero's node where its body went.
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class LootPhysics : public Component {
  public:
    PhysicsWorld& World() { return world; }

    // The node that follows `body` (the hero).
    void Follow(Node* target, BodyId body);

  protected:
    void LateUpdate(float dt) override;

  private:
    PhysicsWorld world;
    Ref<Node> follower;
    BodyId followed = NoBody;
};

}  // namespace cv
