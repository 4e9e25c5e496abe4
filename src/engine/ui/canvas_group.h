#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies every graphic below it (and the
// alphas of the groups above, unless it ignores them); with blocksRaycasts false nothing below
// catches pointer events; with interactable false widgets below treat themselves as disabled.
#include "engine/scene/component.h"

namespace cv {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value < 0 ? 0 : (value > 1 ? 1 : value); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    // The product of the enabled groups' alphas on the node and its ancestors.
    static float EffectiveAlpha(const Node* node);
    // False when an enabled group on the node or an ancestor does not block raycasts.
    static bool RaycastsAllowed(const Node* node);
    // False when an enabled group on the node or an ancestor is not interactable.
    static bool InteractableAt(const Node* node);

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace cv
