#pragma once
// The touch area over the whole map: a touch anywhere puts the stick under the finger, the
// drag steers, and lifting the finger puts the stick away.
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace cv {

class LootJoystick;
class Node;

class LootJoystickActivator : public Component,
                              public IPointerDownHandler,
                              public IDragHandler,
                              public IPointerUpHandler {
  public:
    void SetJoystick(LootJoystick* value) { lootJoystick = value; }
    LootJoystick* Joystick() const { return lootJoystick; }
    // The "drag to walk" hint, put away by the first touch.
    void SetHint(Node* value) { hint = value; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

  protected:
    void Start() override;

  private:
    bool JoystickShown() const;

    LootJoystick* lootJoystick = nullptr;
    Node* hint = nullptr;
};

}  // namespace cv
