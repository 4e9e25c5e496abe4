#pragma once
// Text measurement. The fonts live on the platform side, which installs a measurer built on
// them; until then (and in headless tests) a deterministic estimate is used, so layouts are
// repeatable: every code point is EstimateAdvance em wide (EstimateBoldAdvance in bold) and a
// line is EstimateLineHeight em high.
#include <string_view>

namespace cv {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of one line of plain UTF-8 text (no markup, no line breaks) at a font size (pixels
    // or canvas units: the result is in the same unit).
    virtual float Width(std::string_view utf8, float fontSize, bool bold) const = 0;
    // Height of one line at a font size (the distance between baselines).
    virtual float LineHeight(float fontSize) const = 0;

    // The installed measurer, or the estimate.
    static const TextMeasurer& Current();
    // Installs a measurer (it must outlive its use); null goes back to the estimate.
    static void Install(const TextMeasurer* measurer);
};

class EstimateTextMeasurer : public TextMeasurer {
public:
    static constexpr float EstimateAdvance = 0.5f;
    static constexpr float EstimateBoldAdvance = 0.55f;
    static constexpr float EstimateLineHeight = 1.2f;

    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;
};

// Code points in a UTF-8 text (a stray byte counts as one).
int CountCodePoints(std::string_view utf8);

}  // namespace cv
