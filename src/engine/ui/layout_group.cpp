/*
 * Measures and places the children of a row or column, one axis per call. Totals adds child sizes
 * up along the main axis and takes the largest across it, which is what an enclosing layout reads.
 * SetLayoutAlongAxis uses the same per-child sizes to divide the group's current size, so that
 * size must be settled before the call. Measuring and placing fill separate child lists, because a
 * placement asks for totals while it still needs its own list.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace cv {

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    LayoutChildren(out);
    return out;
}

void HorizontalOrVerticalLayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    const Node* n = node();
    for (int i = 0; i < n->ChildCount(); ++i) {
        Node* child = n->GetChild(i);
        // Only the child's own active flag counts here, not that of its ancestors.
        if (!child->ActiveSelf()) continue;
        RectTransform* rt = child->GetRectTransform();
        if (rt == nullptr || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child,
                                                                                           int axis) const {
    ChildSizes s;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // An uncontrolled child reports its size delta as both minimum and preferred size, so it
    // neither shrinks nor grows. SetChildAlongAxis reads the same value as the child's size.
    if (!controlSize) {
        s.min = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
        s.preferred = s.min;
        s.flexible = 0.0f;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 and leaves a larger one alone. For an uncontrolled child
    // this widens its slot, not the child itself.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::Totals(int axis, float& min, float& preferred, float& flexible) const {
    // True for y in a column and for x in a row.
    const bool alongMain = (axis == 1) == IsVertical();
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    std::vector<RectTransform*>& children = totalsChildren;
    LayoutChildren(children);
    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(child, axis);
        if (alongMain) {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        } else {
            totalMin = std::max(totalMin, s.min);
            totalPreferred = std::max(totalPreferred, s.preferred);
            totalFlexible = std::max(totalFlexible, s.flexible);
        }
    }
    // Each child added a spacing, but gaps lie only between children: 40 and 60 with spacing 10
    // sum to 120, then 110. An empty group has no gap to take back and reports just its padding.
    if (alongMain && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    min = totalMin + pad;
    // The preferred total never falls below the minimum, even when children prefer less than they
    // require.
    preferred = std::max(totalMin, totalPreferred) + pad;
    flexible = totalFlexible;
}

float HorizontalOrVerticalLayoutGroup::TotalMinSize(int axis) const {
    float a, b, c;
    Totals(axis, a, b, c);
    return a;
}
float HorizontalOrVerticalLayoutGroup::TotalPreferredSize(int axis) const {
    float a, b, c;
    Totals(axis, a, b, c);
    return b;
}
float HorizontalOrVerticalLayoutGroup::TotalFlexibleSize(int axis) const {
    float a, b, c;
    Totals(axis, a, b, c);
    return c;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

// Takes the content size without padding and returns the distance from the left or top edge. In a
// 200 wide group with 10 padding on each side, content of 100 leaves 80 spare; an alignment
// fraction of 0.5 starts it at 10 + 40 = 50. When content is too large the surplus is negative,
// and the same fraction shifts it back past the leading edge.
float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = node()->GetRectTransform();
    const float available = rt != nullptr ? (axis == 0 ? rt->Size().x : rt->Size().y) : 0.0f;
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float surplus = available - required;
    return (axis == 0 ? padding.Left : padding.Top) + surplus * AlignmentOnAxis(axis);
}

namespace {

// Anchors the child to the group's top-left corner and puts its edge at `pos` (measured from
// the left, or downwards from the top), optionally with a size.
void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, bool setSize) {
    Vec2 anchorMin = child->AnchorMin();
    Vec2 anchorMax = child->AnchorMax();
    // Top-left anchoring on both axes, as a group owns its children's placement.
    anchorMin = {0.0f, 1.0f};
    anchorMax = {0.0f, 1.0f};
    child->SetAnchors(anchorMin, anchorMax);
    Vec2 sizeDelta = child->SizeDelta();
    if (setSize) {
        if (axis == 0) sizeDelta.x = size; else sizeDelta.y = size;
        child->SetSizeDelta(sizeDelta);
    } else {
        // The child keeps its own size, which is still needed to find the pivot.
        size = axis == 0 ? sizeDelta.x : sizeDelta.y;
    }
    Vec2 p = child->AnchoredPosition();
    const Vec2 pivot = child->Pivot();
    if (axis == 0) {
        p.x = pos + size * pivot.x;
    } else {
        // The anchor is at the top and y points up, so moving down is negative. With pos 10, size
        // 40 and pivot 0.5 the pivot lands at y = -30; on the x axis it would be 30.
        p.y = -pos - size * (1.0f - pivot.y);
    }
    child->SetAnchoredPosition(p);
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayoutAlongAxis(int axis) {
    const RectTransform* rt = node()->GetRectTransform();
    if (rt == nullptr) return;
    std::vector<RectTransform*>& children = placedChildren;
    LayoutChildren(children);
    const bool alongMain = (axis == 1) == IsVertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const float size = axis == 0 ? rt->Size().x : rt->Size().y;
    const float alignment = AlignmentOnAxis(axis);

    // Across the main axis every child gets a slot of its own. With no padding and a size of 100,
    // a child with minimum 20 and preferred 60 gets 60, or the full 100 if it is flexible.
    if (!alongMain) {
        const float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            const ChildSizes s = GetChildSizes(child, axis);
            const float required = std::clamp(innerSize, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = StartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, true);
            } else {
                const float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
                // Aligns an uncontrolled child inside its slot: 40 wide in a slot of 100 at
                // fraction 0.5 moves by 30.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, 0.0f, false);
            }
        }
        return;
    }

    float totalMin, totalPreferred, totalFlexible;
    Totals(axis, totalMin, totalPreferred, totalFlexible);
    float pos = axis == 0 ? padding.Left : padding.Top;
    float flexibleMultiplier = 0.0f;
    // Room beyond the preferred total either moves the whole block by the alignment or, if any
    // child is flexible, is shared by weight. A surplus of 100 over a total weight of 2 gives 50
    // per unit.
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            // The total already includes padding and StartOffset adds it again, so it is taken off
            // first.
            pos = StartOffset(axis, totalPreferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        } else {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total all children shrink by the same fraction: with totals of 100 and
    // 200 and a size of 150 it is 0.5, so a child between 20 and 60 gets 40. Under the minimum
    // total it stays 0 and the children overflow. Equal totals skip the division by zero.
    if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));

    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(child, axis);
        const float childSize = Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, true);
        } else {
            const float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, 0.0f, false);
        }
        // Advances by the slot and not by the child's own size, so uncontrolled children keep the
        // spacing between slots.
        pos += childSize + spacing;
    }
}

}  // namespace cv
