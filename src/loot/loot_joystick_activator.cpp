/*
 * Makes the stick appear wherever the finger lands. A press places and shows it, drags are passed
 * on while it is shown, and a release hides it again.
 */
#include "loot/loot_joystick_activator.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "loot/loot_joystick.h"

namespace cv {

void LootJoystickActivator::Start() {
    if (lootJoystick != nullptr) lootJoystick->node()->SetActive(false);
}

bool LootJoystickActivator::JoystickShown() const {
    return lootJoystick != nullptr && lootJoystick->node()->ActiveInHierarchy();
}

void LootJoystickActivator::OnPointerDown(PointerEventData& eventData) {
    if (hint != nullptr) hint->SetActive(false);
    if (lootJoystick == nullptr) return;
    RectTransform* area = node()->GetRectTransform();
    RectTransform* stick = lootJoystick->node()->GetRectTransform();
    Vec2 local;
    if (area != nullptr && stick != nullptr && area->ScreenPointToLocalPoint(eventData.Position, local)) {
        // The stick hangs from the area's centre, the point its local space starts from.
        stick->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        stick->SetAnchoredPosition(local);
    }
    // Shown only after it is in place, so it does not flash at its old spot. The press then lies
    // at the stick's centre, and the hero waits for a drag.
    lootJoystick->node()->SetActive(true);
    lootJoystick->OnDrag(eventData);
}

void LootJoystickActivator::OnDrag(PointerEventData& eventData) {
    // If the stick is put away in mid-drag, as when a loot place is reached, the rest of that drag
    // is ignored until a new press.
    if (JoystickShown()) lootJoystick->OnDrag(eventData);
}

void LootJoystickActivator::OnPointerUp(PointerEventData& eventData) {
    if (lootJoystick == nullptr) return;
    lootJoystick->node()->SetActive(false);
    lootJoystick->OnPointerUp(eventData);
}

}  // namespace cv
