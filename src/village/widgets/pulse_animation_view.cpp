/*
 * Sets the node's x and y scale from a sine of real time, keeping its z. With sizes (1, 1.1) and
 * duration 1, the scale peaks at 1.1 and dips to 0.9.
 */
#include "village/widgets/pulse_animation_view.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/time/time.h"

namespace cv {

float PulseAnimationView::ScaleAt(double realtime) const {
    const double phase = 2.0 * static_cast<double>(Pi) * (realtime - timeOffset) / duration;
    return sizes.x + (sizes.y - sizes.x) * static_cast<float>(std::sin(phase));
}

void PulseAnimationView::Update(float) {
    // Written as a negation so that NaN is rejected along with zero and negatives.
    if (!(duration > 0.0f)) return;
    const float s = ScaleAt(Time::realtimeSinceStartup);
    node()->SetLocalScale({s, s, node()->LocalScale().z});
}

}  // namespace cv
