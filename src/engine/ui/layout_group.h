#pragma once
// Rows and columns: a horizontal or vertical layout group places its active children (those
// without LayoutElement::IgnoreLayout) one after another inside its rectangle less the padding,
// with spacing between them, aligned by childAlignment. With childControlWidth/Height it sets
// the children's sizes (between their minimum and preferred sizes, plus a share of the spare
// room by flexibility); with childForceExpandWidth/Height every child counts as flexible.
// Children are anchored to the group's top-left corner; their pivots are respected.
#include "engine/scene/component.h"
#include "engine/ui/text_anchor.h"

namespace cv {

class RectTransform;

struct RectOffset {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
    float Horizontal() const { return Left + Right; }
    float Vertical() const { return Top + Bottom; }
};

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    RectOffset Padding() const { return padding; }
    void SetPadding(RectOffset value) { padding = value; }
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { childAlignment = value; }
    bool ChildControlWidth() const { return childControlWidth; }
    bool ChildControlHeight() const { return childControlHeight; }
    void SetChildControlWidth(bool v) { childControlWidth = v; }
    void SetChildControlHeight(bool v) { childControlHeight = v; }
    void SetChildControlSize(bool width, bool height) {
        childControlWidth = width;
        childControlHeight = height;
    }
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth = v; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight = v; }
    void SetChildForceExpand(bool width, bool height) {
        childForceExpandWidth = width;
        childForceExpandHeight = height;
    }
    bool ReverseArrangement() const { return reverseArrangement; }
    void SetReverseArrangement(bool v) { reverseArrangement = v; }

    virtual bool IsVertical() const = 0;

    // The group's own sizes along an axis (0 = x, 1 = y), from its children.
    float TotalMinSize(int axis) const;
    float TotalPreferredSize(int axis) const;
    float TotalFlexibleSize(int axis) const;

    // Places (and with child control sizes) the children along one axis. The layout rebuilder
    // calls axis 0 for the whole tree before axis 1.
    void SetLayoutAlongAxis(int axis);

    // The children that take part, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The same into `out` (replacing what it held).
    void LayoutChildren(std::vector<RectTransform*>& out) const;

private:
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    ChildSizes GetChildSizes(RectTransform* child, int axis) const;
    void Totals(int axis, float& min, float& preferred, float& flexible) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;

    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;
    // The children of a Totals and of a SetLayoutAlongAxis call, kept so that laying out every
    // frame allocates nothing (each call fills its own: a placement asks for totals).
    mutable std::vector<RectTransform*> totalsChildren;
    std::vector<RectTransform*> placedChildren;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    bool IsVertical() const override { return true; }
};

}  // namespace cv
