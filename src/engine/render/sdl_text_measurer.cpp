/*
 * Measures text at the nearest whole pixel size through the shaper, then multiplies by the asked
 * size over that pixel size.
 */
#include "engine/render/sdl_text_measurer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font_library.h"
#include "engine/render/text_shaper.h"

namespace cv {
namespace {
int PixelSizeFor(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize)), 1, FontLibrary::MaxPixelSize);
}
}  // namespace

float SdlTextMeasurer::Width(std::string_view utf8, float fontSize, bool bold) const {
    if (fontSize <= 0.0f || utf8.empty()) return 0.0f;
    const int pixels = PixelSizeFor(fontSize);
    // Size 13.4 is laid out at 13 and scaled by 13.4 / 13; sizes past MaxPixelSize scale up from
    // the maximum.
    return shaper.Layout(utf8, pixels, bold).Width * (fontSize / static_cast<float>(pixels));
}

float SdlTextMeasurer::LineHeight(float fontSize) const {
    if (fontSize <= 0.0f) return 0.0f;
    const int pixels = PixelSizeFor(fontSize);
    return shaper.LineHeight(pixels, false) * (fontSize / static_cast<float>(pixels));
}

}  // namespace cv
