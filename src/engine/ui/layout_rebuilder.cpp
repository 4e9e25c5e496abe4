/*
 * Lays out UI trees from the top down, for a single subtree or for every root canvas. Each rebuild
 * walks the whole tree for widths and then again for heights, within one LayoutUtility pass. At
 * each node the fitter settles the rectangle first, since the layout group then divides that size
 * among its children.
 */
#include "engine/ui/layout_rebuilder.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

void ApplyAxis(Node* n, int axis) {
    // An inactive node stops the walk, so its whole subtree keeps its last layout.
    if (!n->ActiveSelf()) return;
    RectTransform* rt = n->GetRectTransform();
    if (rt != nullptr && n->HasKind(kind::ContentSizeFitter | kind::LayoutGroup)) {
        const ContentSizeFitter* fitter = n->GetComponent<ContentSizeFitter>();
        if (fitter != nullptr && fitter->Enabled() && fitter->Fit(axis) != FitMode::Unconstrained) {
            const float size = fitter->Fit(axis) == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                                     : LayoutUtility::GetPreferredSize(rt, axis);
            // The parent's group has already placed this node, so an enabled fitter has the last
            // word on its size along this axis.
            rt->SetSizeWithCurrentAnchors(axis, size);
        }
        auto* group = n->GetComponent<HorizontalOrVerticalLayoutGroup>();
        if (group != nullptr && group->Enabled()) group->SetLayoutAlongAxis(axis);
    }
    // Children come last because their groups read the sizes just set here.
    for (int i = 0; i < n->ChildCount(); ++i) ApplyAxis(n->GetChild(i), axis);
}

}  // namespace

void LayoutRebuilder::RebuildSubtree(Node* root) {
    if (root == nullptr) return;
    LayoutUtility::BeginPass();
    ApplyAxis(root, 0);
    // Heights start only after every width is set, so a size that depends on width sees the new
    // one.
    ApplyAxis(root, 1);
    LayoutUtility::EndPass();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root != nullptr) RebuildSubtree(root->node());
}

void LayoutRebuilder::RebuildAll(const SceneManager& scenes) {
    static std::vector<Canvas*> canvases;  // kept between frames; the main loop is single-threaded
    // Refills the list on each call, so no canvas pointer from an earlier frame is used.
    Canvas::SortedRootCanvases(scenes, canvases);
    for (Canvas* canvas : canvases) RebuildSubtree(canvas->node());
}

}  // namespace cv
