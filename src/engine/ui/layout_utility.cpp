#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cv {
namespace {

const LayoutElement* ElementOf(const RectTransform* rt) {
    const LayoutElement* e = rt->node()->GetComponent<LayoutElement>();
    return (e != nullptr && e->Enabled()) ? e : nullptr;
}

const HorizontalOrVerticalLayoutGroup* GroupOf(const RectTransform* rt) {
    const auto* g = rt->node()->GetComponent<HorizontalOrVerticalLayoutGroup>();
    return (g != nullptr && g->Enabled()) ? g : nullptr;
}

const Text* TextOf(const RectTransform* rt) {
    const Text* t = rt->node()->GetComponent<Text>();
    return (t != nullptr && t->Enabled()) ? t : nullptr;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    if (rt == nullptr) return 0.0f;
    if (const LayoutElement* e = ElementOf(rt); e != nullptr && e->Min(axis) >= 0.0f) return e->Min(axis);
    if (const auto* g = GroupOf(rt)) return g->TotalMinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    if (rt == nullptr) return 0.0f;
    const float min = GetMinSize(rt, axis);
    float preferred = 0.0f;
    if (const LayoutElement* e = ElementOf(rt); e != nullptr && e->Preferred(axis) >= 0.0f) {
        preferred = e->Preferred(axis);
    } else if (const auto* g = GroupOf(rt)) {
        preferred = g->TotalPreferredSize(axis);
    } else if (const Text* t = TextOf(rt)) {
        preferred = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    }
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    if (rt == nullptr) return 0.0f;
    if (const LayoutElement* e = ElementOf(rt); e != nullptr && e->Flexible(axis) >= 0.0f) return e->Flexible(axis);
    if (const auto* g = GroupOf(rt)) return g->TotalFlexibleSize(axis);
    return 0.0f;
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    const LayoutElement* e = rt != nullptr ? ElementOf(rt) : nullptr;
    return e != nullptr && e->IgnoreLayout();
}

}  // namespace cv
