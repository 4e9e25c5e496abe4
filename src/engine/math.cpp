#include "engine/math.h"

#include <cstring>

namespace cv {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Accepts "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA", the forms rich-text colour tags use.
// On failure `out` is left untouched so callers keep their default.
bool Color::FromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    const char* digits = text + 1;
    const std::size_t count = std::strlen(digits);
    if (count != 3 && count != 4 && count != 6 && count != 8) return false;
    int values[8] = {};
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool shortForm = count <= 4;
    const std::size_t channelCount = shortForm ? count : count / 2;
    for (std::size_t c = 0; c < channelCount; ++c) {
        const int byte = shortForm ? values[c] * 17 : values[c * 2] * 16 + values[c * 2 + 1];
        channels[c] = byte / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace cv
