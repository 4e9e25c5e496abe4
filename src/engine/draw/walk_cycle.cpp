/*
 * Computes a walking sprite's pose from time alone, keeping no state between calls.
 */
#include "engine/draw/walk_cycle.h"

#include <cmath>

#include "engine/math.h"

namespace cv {

WalkPose WalkCycle::Pose(float time, float height) {
    WalkPose pose;
    if (time < 0.0f) time = 0.0f;
    const float phase = time * StepsPerSecond;
    const float step = phase - std::floor(phase);  // 0 at a landing, 0.5 at the top of a hop
    const float hop = std::sin(Pi * step);
    pose.OffsetY = BobFraction * height * hop;
    // Squaring makes the squash fade quickly after a landing: hop 0 gives the full 1, hop 0.5 only
    // 0.25.
    const float landing = (1.0f - hop) * (1.0f - hop);
    pose.ScaleY = 1.0f - SquashFraction * landing;
    pose.ScaleX = 1.0f + SquashFraction * landing;
    return pose;
}

}  // namespace cv
