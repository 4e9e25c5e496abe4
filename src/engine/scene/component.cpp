/*
 * Keeps a component's enabled flag in step with its hooks, and passes a destruction request on to
 * the owning node, which carries it out later.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"

namespace cv {

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // On an inactive node only the flag changes; the node calls OnEnable itself once it becomes
    // active.
    if (owner == nullptr || destroyed || !owner->ActiveInHierarchy()) return;
    if (value && !enabledNotified) {
        if (!awoken) {
            awoken = true;
            Awake();
        }
        enabledNotified = true;
        OnEnable();
    } else if (!value && enabledNotified) {
        enabledNotified = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && owner != nullptr && owner->ActiveInHierarchy();
}

void Component::Destroy() {
    if (destroyRequested || owner == nullptr) return;
    destroyRequested = true;
    owner->RequestComponentDestroy();
}

}  // namespace cv
