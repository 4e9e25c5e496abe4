/*
 * Keeps one process-wide measurer pointer behind Install and Current, with a fallback that
 * multiplies a code point count by a fixed advance and the font size.
 */
#include "engine/ui/text_measurer.h"

namespace cv {
namespace {
const TextMeasurer*& Installed() {
    static const TextMeasurer* measurer = nullptr;
    return measurer;
}
}  // namespace

const TextMeasurer& TextMeasurer::Current() {
    static const EstimateTextMeasurer estimate;
    if (const TextMeasurer* m = Installed()) return *m;
    return estimate;
}

void TextMeasurer::Install(const TextMeasurer* measurer) { Installed() = measurer; }

int CountCodePoints(std::string_view utf8) {
    int count = 0;
    for (unsigned char c : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
        // count once.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

float EstimateTextMeasurer::Width(std::string_view utf8, float fontSize, bool bold) const {
    return static_cast<float>(CountCodePoints(utf8)) * fontSize * (bold ? EstimateBoldAdvance : EstimateAdvance);
}

float EstimateTextMeasurer::LineHeight(float fontSize) const { return fontSize * EstimateLineHeight; }

}  // namespace cv
