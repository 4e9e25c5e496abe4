#pragma once
// The UI's text measurer on the real fonts: the same layouts the renderer draws, so labels are
// measured with the widths they will have on screen.
#include "engine/ui/text_measurer.h"

namespace cv {

class TextShaper;

class SdlTextMeasurer : public TextMeasurer {
public:
    explicit SdlTextMeasurer(TextShaper& shaper) : shaper(shaper) {}

    // Measured at the nearest whole pixel size and scaled to the asked size, so a canvas-unit
    // size and the pixel size it is drawn at give proportional widths.
    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;

private:
    TextShaper& shaper;
};

}  // namespace cv
