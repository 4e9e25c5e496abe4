/*
 * Splits UTF-8 bytes into code points with their byte positions, and sorts code points into
 * classes by fixed ranges, so that text can be cut into runs.
 */
#include "engine/render/utf8.h"

namespace cv {

std::vector<Utf8CodePoint> DecodeUtf8CodePoints(std::string_view text) {
    std::vector<Utf8CodePoint> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 for a stray continuation byte (0x80 to 0xBF) or a lead from 0xF8 up, which makes
        // the byte invalid below.
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        }
        bool valid = length > 0 && i + length <= text.size();
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length, so C0 80, a 0 spread over two bytes, fails against 0x80.
        if (valid && (value < minimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back({0xFFFD, i, 1});
            // Skipping a single byte keeps a good character after a broken lead: C3 41 gives
            // U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back({value, i, length});
        i += length;
    }
    return out;
}

bool IsClusterContinuation(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
           (c >= 0xE0020 && c <= 0xE007F);
}

bool IsEmojiPresentation(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) ||
           (c >= 0x231A && c <= 0x231B) || (c >= 0x23E9 && c <= 0x23F3) || (c >= 0x23F8 && c <= 0x23FA) ||
           (c >= 0x25FB && c <= 0x25FE) || (c >= 0x2934 && c <= 0x2935) || c == 0x3030 || c == 0x303D ||
           c == 0x3297 || c == 0x3299;
}

}  // namespace cv
