/*
 * Swings a node back and forth on a sine of the global time, shifted by a random offset.
 */
#include "village/widgets/wheat_swing.h"

#include <cmath>

#include "engine/device/random.h"
#include "engine/math.h"
#include "engine/scene/node.h"
#include "engine/time/time.h"

namespace cv {

void WheatSwing::Start() {
    offset = Random::Range(0.0f, duration);
}

float WheatSwing::AngleAt(double time) const {
    // Written as a negation so that a NaN duration gives 0 too, like zero or a negative one.
    if (!(duration > 0.0f)) return 0.0f;
    return amplitude *
           static_cast<float>(std::sin(2.0 * static_cast<double>(Pi) * (time + offset) / duration));
}

void WheatSwing::Update(float) {
    node()->SetLocalRotation(AngleAt(Time::time));
}

}  // namespace cv
