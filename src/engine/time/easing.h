#pragma once
// Easing curves: map the linear progress t (0..1) of an animation to the progress it shows.
// Every curve gives 0 at t = 0 and 1 at t = 1; OutBack overshoots 1 on the way.
#include <string_view>

namespace cv {

enum class Ease {
    Linear,
    OutQuad,  // the default of every tween
    OutBack,
    InExpo,
    InOutQuad,
    OutCubic,
    InQuad,
    InCubic,
    InOutCubic,
    OutExpo,
    InBack,
    InSine,
    OutSine,
    InOutSine,
};

constexpr Ease DefaultEase = Ease::OutQuad;

// The back curves' overshoot.
constexpr float BackOvershoot = 1.70158f;

// t outside 0..1 is clamped.
float Evaluate(Ease ease, float t);

// The enumerator's name ("OutBack"), and back; false for an unknown name.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace cv
