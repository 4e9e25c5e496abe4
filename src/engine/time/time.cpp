/*
 * Advances the shared frame clock by one measured step, applying timeScale to the scaled values
 * only, and can return every value to its start-up state.
 */
#include "engine/time/time.h"

namespace cv {

void Time::BeginFrame(float unscaledDelta) {
    if (!(unscaledDelta > 0.0f)) unscaledDelta = 0.0f;  // also catches NaN
    ++frameCount;
    unscaledDeltaTime = unscaledDelta;
    deltaTime = unscaledDelta * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDelta;
    realtimeSinceStartup += unscaledDelta;
}

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    time = 0.0;
    unscaledTime = 0.0;
    realtimeSinceStartup = 0.0;
    frameCount = 0;
    timeScale = 1.0f;
}

}  // namespace cv
