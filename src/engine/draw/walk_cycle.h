#pragma once
// The walk cycle of a sprite whose Animator has "walking" set: a hop per step (the sprite rises
// by up to BobFraction of its height) with a squash at each landing (shorter and wider by up to
// SquashFraction), StepsPerSecond steps a second, keyed on the animator's time in the state.
namespace cv {

struct WalkPose {
    float OffsetY = 0.0f;  // world units upwards
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
};

struct WalkCycle {
    static constexpr float StepsPerSecond = 3.0f;
    static constexpr float BobFraction = 0.08f;
    static constexpr float SquashFraction = 0.06f;

    // The pose at `time` seconds into walking, for a sprite `height` units tall.
    static WalkPose Pose(float time, float height);
};

}  // namespace cv
