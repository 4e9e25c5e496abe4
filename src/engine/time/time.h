#pragma once
// Frame time, read by everything that animates. The app loop calls BeginFrame once per frame
// before any update runs; tests call it to step time by exact amounts.
#include <cstdint>

namespace cv {

struct Time {
    // Scaled seconds since the previous frame (unscaledDeltaTime * timeScale).
    static inline float deltaTime = 0.0f;
    // Real seconds since the previous frame, regardless of timeScale.
    static inline float unscaledDeltaTime = 0.0f;
    // Scaled seconds since start-up: the sum of every frame's deltaTime.
    static inline double time = 0.0;
    // Unscaled seconds since start-up: the sum of every frame's unscaledDeltaTime.
    static inline double unscaledTime = 0.0;
    // Real seconds since start-up. BeginFrame advances it by the frame step; the app loop may
    // overwrite it with the wall clock.
    static inline double realtimeSinceStartup = 0.0;
    // Number of the current frame: 0 before the first frame, 1 during the first.
    static inline std::uint64_t frameCount = 0;
    static inline float timeScale = 1.0f;

    // Calls whose due time lies within this many seconds of the frame's end count as due, so
    // frame steps that sum to a delay in float arithmetic still fire on that frame.
    static constexpr double DueTolerance = 1e-5;

    // Starts a frame that follows the previous one by `unscaledDelta` real seconds: frameCount
    // first, then the deltas and the running times. A negative step counts as 0.
    static void BeginFrame(float unscaledDelta);
    // Back to the state before the first frame (timeScale 1).
    static void Reset();
};

}  // namespace cv
