#pragma once
// The expedition camera: starts on its target, then eases after it, closing a tenth of the
// remaining distance every frame (on all three axes, so the target's depth sets the camera's).
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class LootCameraView : public Component {
  public:
    static constexpr float Follow = 0.1f;

    void SetTarget(Node* value) { target = value; }
    Node* Target() const { return target.Get(); }
    // Straight onto the target (the screen's start, once the hero stands at its start point).
    void Jump();

  protected:
    void Start() override;
    void LateUpdate(float dt) override;

  private:
    Ref<Node> target;
};

}  // namespace cv
