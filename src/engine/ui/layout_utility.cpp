/*
 * Works out the minimum, preferred and flexible size of a rectangle on one axis (0 = x, 1 = y),
 * choosing the source of each value separately. The getters go through SizesOf, which computes
 * afresh outside a pass. Between BeginPass and EndPass it stores the results on the rectangle
 * itself, stamped with the pass number, so a setting changed after its first reading shows up only
 * in a later pass.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cv {
namespace {

// A disabled component counts as absent, here and in the two lookups below, so the next source
// takes over.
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

// Starts equal to the stamps of a new rectangle; BeginPass increments it first, so a rectangle not
// yet measured cannot look cached.
std::uint64_t passStamp = 0;
bool passActive = false;

struct Sizes {
    float min, preferred, flexible;
};

Sizes Compute(const RectTransform* rt, int axis) {
    Sizes s{0, 0, 0};
    const LayoutElement* e = ElementOf(rt);
    const auto* g = GroupOf(rt);
    // A negative value means unset, so an explicit 0 still beats the group's total.
    if (e != nullptr && e->Min(axis) >= 0.0f) {
        s.min = e->Min(axis);
    } else if (g != nullptr) {
        s.min = g->TotalMinSize(axis);
    }
    if (e != nullptr && e->Preferred(axis) >= 0.0f) {
        s.preferred = e->Preferred(axis);
    } else if (g != nullptr) {
        // A group hides a text on the same node. A text supplies no minimum or flexible size, so
        // those stay 0 unless the element sets them.
        s.preferred = g->TotalPreferredSize(axis);
    } else if (const Text* t = TextOf(rt)) {
        s.preferred = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    }
    // With a minimum of 80 and a preferred size of 50, the result is 80.
    s.preferred = std::max(s.min, s.preferred);
    if (e != nullptr && e->Flexible(axis) >= 0.0f) {
        s.flexible = e->Flexible(axis);
    } else if (g != nullptr) {
        s.flexible = g->TotalFlexibleSize(axis);
    }
    return s;
}

}  // namespace

void LayoutUtility::BeginPass() {
    ++passStamp;
    passActive = true;
}

void LayoutUtility::EndPass() { passActive = false; }

LayoutUtility::Sizes LayoutUtility::SizesOf(const RectTransform* rt, int axis) {
    if (!passActive) {
        const auto s = Compute(rt, axis);
        return {s.min, s.preferred, s.flexible};
    }
    // The axes are stamped separately, so asking for a width does not fix the height, which may
    // depend on that width.
    if (rt->layoutStamp[axis] != passStamp) {
        const auto s = Compute(rt, axis);
        rt->layoutMin[axis] = s.min;
        rt->layoutPreferred[axis] = s.preferred;
        rt->layoutFlexible[axis] = s.flexible;
        rt->layoutStamp[axis] = passStamp;
    }
    return {rt->layoutMin[axis], rt->layoutPreferred[axis], rt->layoutFlexible[axis]};
}

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return rt != nullptr ? SizesOf(rt, axis).min : 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    return rt != nullptr ? SizesOf(rt, axis).preferred : 0.0f;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return rt != nullptr ? SizesOf(rt, axis).flexible : 0.0f;
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    const LayoutElement* e = rt != nullptr ? ElementOf(rt) : nullptr;
    return e != nullptr && e->IgnoreLayout();
}

}  // namespace cv
