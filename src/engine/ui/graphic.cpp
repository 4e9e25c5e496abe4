/*
 * Ties a graphic to its node's rectangle, which also supplies its canvas and default hit area.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace cv {

void Graphic::Awake() {
    // A RectTransform already on the node is kept as it is.
    if (node()->GetRectTransform() == nullptr) node()->AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return node()->GetRectTransform(); }

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rt = GetRectTransform();
    return rt != nullptr ? rt->GetCanvas() : nullptr;
}

bool Graphic::HitTest(Vec2 localPoint) const {
    // Without a RectTransform there is no area, so nothing hits.
    const RectTransform* rt = GetRectTransform();
    return rt != nullptr && rt->GetRect().Contains(localPoint);
}

}  // namespace cv
