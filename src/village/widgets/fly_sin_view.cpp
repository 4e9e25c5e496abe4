/*
 * Advances a phase counted in whole cycles, so 0.25 gives the full amplitude; a zero period
 * freezes it.
 */
#include "village/widgets/fly_sin_view.h"

#include <cmath>

#include "engine/math.h"
#include "engine/scene/node.h"

namespace cv {

void FlySinView::Update(float dt) {
    if (period != 0.0f) value += dt / period;
    Vec3 p = node()->LocalPosition();
    p.y = amplitude * std::sin(2.0f * Pi * value);
    node()->SetLocalPosition(p);
}

}  // namespace cv
