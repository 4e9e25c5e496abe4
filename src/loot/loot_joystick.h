#pragma once
// The on-screen stick that steers the hero: a round base and a knob. The direction is the
// pointer's place on the base, as a share of the base's size, each axis within half the base
// and no longer than half the base, so a stick pulled to the rim walks at half speed at most.
#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Graphic;

class LootJoystick : public Component {
  public:
    static constexpr float MaxLength = 0.5f;

    // Wiring: the base's picture; the knob is the picture of the base's first child.
    void SetBackPanel(Graphic* base);
    Graphic* BackPanel() const { return backPanel; }
    Graphic* Knob() const { return knob; }

    Vec2 InputDirection() const { return inputDirection; }
    void SetInputDirection(Vec2 value) { inputDirection = value; }

    // Pointer events, also passed on by the activator.
    void OnDrag(PointerEventData& eventData);
    void OnPointerDown(PointerEventData& eventData);
    void OnPointerUp(PointerEventData& eventData);

    // The clamp of a point given as shares of the base's size.
    static Vec2 ClampDirection(Vec2 share);

  protected:
    // Put away (the hero reached a place, the finger lifted) it steers no more: the hero stops
    // rather than walk on under the window.
    void OnDisable() override;

  private:
    void Release();

    Graphic* backPanel = nullptr;
    Graphic* knob = nullptr;
    Vec2 inputDirection{0.0f, 0.0f};
};

}  // namespace cv
