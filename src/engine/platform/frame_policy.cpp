#include "engine/platform/frame_policy.h"

#include <algorithm>

namespace cv {

double FramePolicy::FullPeriod() const { return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0; }

double FramePolicy::IdlePeriod() const {
    const int fps = std::max(idleFrameRate, MinFrameRate);
    return std::max(1.0 / fps, FullPeriod());
}

FramePlan FramePolicy::Plan(const FrameState& state) {
    const bool away = !state.Visible || !state.Focused;
    const bool returned = wasAway && !away;
    wasAway = away;
    if (!lastActivity || state.Input || state.Animating || state.SceneLoaded || state.Exposed || returned) {
        lastActivity = state.Now;
    }

    FramePlan plan;
    const double full = FullPeriod();
    plan.MinPeriod = full > 0.0 ? full : 1.0 / MaxWakeRate;
    if (away) {
        plan.Mode = FrameMode::Away;
        // A window that is seen but not focused still gets its picture back when the system
        // lost it; otherwise it keeps the last one.
        plan.Build = plan.Force = state.Visible && state.Exposed;
        plan.Period = std::max(1.0 / AwayFrameRate, full);
        plan.WakeOnInput = true;
        return plan;
    }
    const bool active = state.Now - *lastActivity < ActiveHold;
    plan.Mode = active ? FrameMode::Active : FrameMode::Ambient;
    plan.Build = true;
    // Back from away: the picture on screen may be older than the last one built.
    plan.Force = state.Exposed || returned;
    plan.Period = active ? full : IdlePeriod();
    plan.WakeOnInput = plan.Period > full;
    return plan;
}

}  // namespace cv
