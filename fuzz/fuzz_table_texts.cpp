// Runs a downloaded table's cells through what the game does with them before showing them:
// keeping the rows, reading the header's languages, changing letter case and checking format
// placeholders. Nothing may crash, every kept row has a key and a text, and case changes keep
// valid UTF-8 valid (they never cut a character in two) and ASCII as long as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "localisation/format_check.h"
#include "localisation/localization_table.h"
#include "localisation/text_case.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool Ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

void CheckText(const std::string& text) {
    for (const std::string& changed : {cv::ToUpperText(text), cv::ToLowerText(text), cv::UpperFirstCharacter(text)}) {
        if (ValidUtf8(text)) Check(ValidUtf8(changed));
        if (Ascii(text)) Check(changed.size() == text.size());
    }
    cv::CheckFormatPattern(text, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const cv::RemoteData::Table cells = cv::RemoteData::SplitTable(body, '\t');
    const auto rows = cv::LocalizationTable::FilterRows(cells, {"\\n", "<br>"});
    for (const auto& row : rows) {
        Check(!row.Key.empty());
        bool hasText = false;
        for (const std::string& value : row.Values) {
            hasText = hasText || !value.empty();
            CheckText(value);
        }
        Check(hasText);
    }
    if (!rows.empty()) cv::LocalizationTable::HeaderLanguages(rows.front().Values);
    return 0;
}
