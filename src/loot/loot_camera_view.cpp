/*
 * Puts its node on the target at the start, then closes part of the gap each LateUpdate: 10 units
 * become 9.
 */
#include "loot/loot_camera_view.h"

#include "engine/scene/node.h"

namespace cv {

void LootCameraView::Start() { Jump(); }

void LootCameraView::Jump() {
    if (Node* t = target.Get()) node()->SetPosition(t->Position());
}

void LootCameraView::LateUpdate(float) {
    Node* t = target.Get();
    if (t == nullptr) return;
    const Vec3 at = node()->Position();
    node()->SetPosition(at + (t->Position() - at) * Follow);
}

}  // namespace cv
