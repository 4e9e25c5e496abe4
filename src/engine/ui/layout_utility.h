#pragma once
// The sizes a node offers to layout: a LayoutElement's values win where set; otherwise a layout
// group's totals, or a text's preferred size; otherwise 0 (and flexibility 0).
namespace cv {

class RectTransform;

struct LayoutUtility {
    // While a pass runs, each rectangle's sizes are worked out once per axis (a group's
    // sizes come from its children's, which would otherwise be recomputed at every level).
    static void BeginPass();
    static void EndPass();

    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);  // never below the minimum
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    static bool IgnoresLayout(const RectTransform* rt);

private:
    struct Sizes {
        float min, preferred, flexible;
    };
    static Sizes SizesOf(const RectTransform* rt, int axis);
};

}  // namespace cv
