/*
 * Changes the case of UTF-8 text one character at a time. The public functions hand Upper or Lower
 * to MapText, which decodes each character with DecodeAt, maps its code point and encodes the
 * result again. Lower and Upper test fixed ranges from the top, so a special case has to stand
 * before a range that would also catch it.
 */
#include "localisation/text_case.h"

#include "common/text.h"

#include <cstdint>

namespace cv {
namespace {

// One decoded character: its code point and how many bytes it took; 0 bytes when the bytes at
// that place are not a valid UTF-8 sequence.
struct Decoded {
    char32_t Code = 0;
    std::size_t Length = 0;
};

// `at` must lie inside the text. The lead byte gives the length and the top bits, and each later
// byte adds six more: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
Decoded DecodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {};
    }
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Smallest is indexed by length, so C0 80, which decodes to 0 from two bytes, falls under 0x80
    // and is refused as overlong.
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

bool In(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Ranges where an upper-case letter is followed by its lower-case one.
bool InPairedRange(char32_t c) {
    return In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177) || In(c, 0x460, 0x481) ||
           In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x4FF);
}
// Ranges where the pairs start on an odd code point.
bool InOddPairedRange(char32_t c) {
    return In(c, 0x139, 0x148) || In(c, 0x179, 0x17E) || In(c, 0x4C1, 0x4CE);
}

char32_t Lower(char32_t c) {
    if (In(c, 'A', 'Z')) return c + 32;
    // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign 0xF7.
    if (In(c, 0xC0, 0xDE) && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // The even code point is the capital here: 0x100 becomes 0x101, while 0x101 stays.
    if (InPairedRange(c)) return (c % 2 == 0) ? c + 1 : c;
    if (InOddPairedRange(c)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x130) return 'i';
    if (In(c, 0x391, 0x3AB) && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (In(c, 0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (In(c, 0x38E, 0x38F)) return c + 63;
    if (In(c, 0x410, 0x42F)) return c + 32;
    if (In(c, 0x400, 0x40F)) return c + 80;
    if (c == 0x4C0) return 0x4CF;
    return c;
}

char32_t Upper(char32_t c) {
    if (In(c, 'a', 'z')) return c - 32;
    if (In(c, 0xE0, 0xFE) && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (InPairedRange(c)) return (c % 2 == 1) ? c - 1 : c;
    if (InOddPairedRange(c)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x131) return 'I';
    // Has to come before the range below, which would send 0x3C2 to 0x3A2, where there is no
    // letter.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (In(c, 0x3B1, 0x3CB)) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (In(c, 0x3AD, 0x3AF)) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (In(c, 0x3CD, 0x3CE)) return c - 63;
    if (In(c, 0x430, 0x44F)) return c - 32;
    if (In(c, 0x450, 0x45F)) return c - 80;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

// A byte that does not decode counts as one character towards `limit`. What lies past the limit is
// appended unmapped, so a limit of 1 changes the first character at most.
template <typename Map>
std::string MapText(std::string_view text, Map map, std::size_t limit) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < limit; ++count) {
        const Decoded d = DecodeAt(text, at);
        if (d.Length == 0) {
            out.push_back(text[at++]);  // not UTF-8: kept as it is
            continue;
        }
        AppendUtf8(out, map(d.Code));
        at += d.Length;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

std::string ToUpperText(std::string_view text) {
    return MapText(text, Upper, std::string_view::npos);
}

std::string ToLowerText(std::string_view text) {
    return MapText(text, Lower, std::string_view::npos);
}

std::string UpperFirstCharacter(std::string_view text) {
    return MapText(text, Upper, 1);
}

}  // namespace cv
