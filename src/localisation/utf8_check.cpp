/*
 * Finds the first place where text stops being strict UTF-8: in a string by stepping from sequence
 * to sequence, in a table by running that walk over its cells row by row.
 */
#include "localisation/utf8_check.h"

namespace cv {

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms, and F5 upwards only values past the limit, so
        // they get 0 like a stray continuation byte.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
        }
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // ED A0 80, for instance, would decode to the surrogate U+D800.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return i;
        i += length;
    }
    return std::nullopt;
}

std::optional<CellPlace> FirstInvalidUtf8Cell(const RemoteData::Table& cells) {
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            // Tests whether an offset is present, not its value, since a bad first byte gives
            // offset 0.
            if (FirstInvalidUtf8(cells[r][c])) return CellPlace{r, c};
        }
    }
    return std::nullopt;
}

}  // namespace cv
