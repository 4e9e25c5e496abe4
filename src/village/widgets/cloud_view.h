#pragma once
// A cloud drifting across the village: every frame it moves right by speed * frame time (left
// when speed is negative). Over a ground picture it wraps around: past the ground's left edge
// (moving left) it jumps to the right edge, past the right edge (moving right) to the left edge.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class SpriteRenderer;

class CloudView : public Component {
  public:
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    SpriteRenderer* Ground() const { return ground.Get(); }
    void SetGround(SpriteRenderer* value) { ground = Ref<SpriteRenderer>(value); }

  protected:
    void Update(float dt) override;

  private:
    Ref<SpriteRenderer> ground;
    float speed = 1.0f;
};

}  // namespace cv
