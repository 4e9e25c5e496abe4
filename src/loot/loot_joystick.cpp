/*
 * Turns a pointer position into a steering direction and moves the knob to match. OnDrag does the
 * work for presses and drags; lifting the finger or disabling the component goes through Release,
 * which zeroes both. The hero reads the result through InputDirection.
 */
#include "loot/loot_joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace cv {

void LootJoystick::SetBackPanel(Graphic* base) {
    backPanel = base;
    knob = nullptr;
    if (base == nullptr || base->node()->ChildCount() == 0) return;
    knob = base->node()->GetChild(0)->GetComponent<Graphic>();
}

Vec2 LootJoystick::ClampDirection(Vec2 share) {
    Vec2 d{std::clamp(share.x, -MaxLength, MaxLength), std::clamp(share.y, -MaxLength, MaxLength)};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > MaxLength) d = d * (MaxLength / length);
    return d;
}

void LootJoystick::OnDrag(PointerEventData& eventData) {
    if (backPanel == nullptr) return;
    RectTransform* base = backPanel->GetRectTransform();
    Vec2 local;
    // When the point cannot be converted, the last direction stays in force.
    if (base == nullptr || !base->ScreenPointToLocalPoint(eventData.Position, local)) return;
    const Vec2 size = base->Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // On a base of 320, a local point of (80, -40) gives (0.25, -0.125), and the knob lands back
    // on (80, -40).
    inputDirection = ClampDirection({local.x / size.x, local.y / size.y});
    if (knob != nullptr && knob->GetRectTransform() != nullptr) {
        knob->GetRectTransform()->SetAnchoredPosition({inputDirection.x * size.x, inputDirection.y * size.y});
    }
}

void LootJoystick::OnPointerDown(PointerEventData& eventData) { OnDrag(eventData); }

void LootJoystick::OnPointerUp(PointerEventData&) { Release(); }

void LootJoystick::OnDisable() { Release(); }

void LootJoystick::Release() {
    inputDirection = {0.0f, 0.0f};
    if (knob != nullptr && knob->GetRectTransform() != nullptr) knob->GetRectTransform()->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace cv
