#pragma once
// When a real window's frame is drawn, and how fast the loop runs. An idle game sits open for
// hours, mostly unchanged, so:
//   - while nobody can see the window (hidden, minimised, or the player went to another window)
//     no draw list is built at all, and the loop slows to a low rate that still keeps the
//     simulation, timers and saves on their cadence in frame time;
//   - while the window is seen, the draw list is built and only presented when it differs from
//     the picture on screen (the app compares them);
//   - the loop runs at the full rate for a few seconds after anything that moves on purpose
//     (input, a finite tween, a scene load, the window coming back) and at an idle rate
//     otherwise, which is what ambient motion (clouds, walking cats, swaying wheat) is drawn at.
// The policy is pure bookkeeping on a clock it is given, so every decision is testable.
#include <optional>

namespace cv {

// What the loop knows about a frame once it has been simulated.
struct FrameState {
    double Now = 0.0;         // seconds on a steady clock
    bool Visible = true;      // mapped and not minimised
    bool Focused = true;      // not left for another window (a window never focused counts as focused)
    bool Input = false;       // the player touched, clicked, scrolled, typed or holds a pointer down
    bool Animating = false;   // a tween that will end is playing
    bool SceneLoaded = false; // a scene was loaded this frame
    bool Exposed = false;     // the window's pixels were lost or resized: the picture must be redone
};

enum class FrameMode {
    Active,   // full rate: something moves on purpose
    Ambient,  // seen but idle: the idle rate
    Away,     // nobody sees the window: nothing is drawn
};

struct FramePlan {
    FrameMode Mode = FrameMode::Active;
    bool Build = true;   // build this frame's draw list
    bool Force = false;  // present it even if it equals the picture on screen
    // Seconds this frame should take in all, for pacing; 0: as fast as presenting allows.
    double Period = 0.0;
    // Input may end the wait early (longer waits than a full-rate frame); never sooner than
    // MinPeriod, so a stream of events (mouse moves over an idle window) cannot run the loop
    // faster than the full rate.
    bool WakeOnInput = false;
    double MinPeriod = 0.0;
};

class FramePolicy {
public:
    // Seconds of full rate after the last input, finite tween, scene load or return.
    static constexpr double ActiveHold = 3.0;
    // Slow ambient motion (drifting clouds, walking cats) still reads as smooth at this rate,
    // for a quarter of the full rate's drawing.
    static constexpr int DefaultIdleFrameRate = 15;
    // The rate while nobody sees the window: frames stay well below the longest frame step the
    // game accepts, so no frame time is lost.
    static constexpr int AwayFrameRate = 10;
    // No rate goes lower: a frame step beyond a third of a second would be clamped and the
    // simulation would fall behind the clock.
    static constexpr int MinFrameRate = 4;
    // Without a full rate (vsync paces presented frames), events still never wake the loop
    // more often than this.
    static constexpr int MaxWakeRate = 60;

    // The full rate; 0 or less: unpaced (vsync decides).
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int TargetFrameRate() const { return targetFrameRate; }
    // The rate of an idle screen (ambient motion); never above the full rate nor below
    // MinFrameRate. A battery saver sets it lower.
    void SetIdleFrameRate(int fps) { idleFrameRate = fps; }
    int IdleFrameRate() const { return idleFrameRate; }

    // The plan for one frame; also notes its activity for the frames after it.
    FramePlan Plan(const FrameState& state);
    // Back to the start: the next frame is active.
    void Reset() {
        lastActivity.reset();
        wasAway = false;
    }

private:
    double FullPeriod() const;
    double IdlePeriod() const;

    int targetFrameRate = 60;
    int idleFrameRate = DefaultIdleFrameRate;
    // When something last moved on purpose; none before the first frame.
    std::optional<double> lastActivity;
    bool wasAway = false;
};

}  // namespace cv
