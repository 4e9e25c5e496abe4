/*
 * Works out the fade and input state a node inherits by climbing from it through its ancestors.
 * The three queries follow the same rules: a disabled group counts as absent, and a group that
 * ignores its parents ends the climb only after its own value has been applied.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/node.h"

namespace cv {

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float alpha = 1.0f;
    for (const Node* n = node; n != nullptr; n = n->Parent()) {
        const CanvasGroup* g = n->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        alpha *= g->alpha;
        // Alphas of 0.5 here and 0.4 above give 0.2, or 0.5 when this group ignores its parents.
        if (g->ignoreParentGroups) break;
    }
    return alpha;
}

bool CanvasGroup::RaycastsAllowed(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->Parent()) {
        const CanvasGroup* g = n->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::InteractableAt(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->Parent()) {
        const CanvasGroup* g = n->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace cv
