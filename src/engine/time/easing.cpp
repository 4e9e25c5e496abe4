/*
 * Bends linear animation progress along a chosen curve and converts curve identifiers to and from
 * text. Evaluate settles both ends before its switch, so the formulas see only t strictly between
 * 0 and 1. One table serves both name conversions, so a new curve needs a row there as well as a
 * case in the switch.
 */
#include "engine/time/easing.h"

#include <array>
#include <cmath>
#include <utility>

namespace cv {

namespace {

constexpr float HalfPi = 1.57079632679f;

constexpr std::array<std::pair<Ease, std::string_view>, 14> Names{{
    {Ease::Linear, "Linear"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::OutBack, "OutBack"},
    {Ease::InExpo, "InExpo"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InQuad, "InQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InBack, "InBack"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The exponential curves miss their ends on their own: InExpo would give 2^-10, about 0.001,
    // at 0, and OutExpo about 0.999 at 1.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::OutBack: {
            constexpr float c3 = BackOvershoot + 1.0f;
            // Rises above 1 before settling: at t = 0.5, 1 - 0.338 + 0.425 gives about 1.088.
            return 1.0f - c3 * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InQuad:
            return t * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InBack: {
            constexpr float c3 = BackOvershoot + 1.0f;
            // Dips below 0 first: about -0.088 at t = 0.5.
            return c3 * t * t * t - BackOvershoot * t * t;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 2.0f * HalfPi);
    }
    // Reached only by a value that is no enumerator, which then acts as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, name] : Names) {
        if (e == ease) return name;
    }
    return "Linear";
}

// Matches case and spelling exactly; out keeps its old value on failure.
bool ParseEase(std::string_view name, Ease& out) {
    for (const auto& [e, n] : Names) {
        if (n == name) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace cv
