#include "persistence/json_writer.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/log.h"

namespace cv {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and values above U+10FFFF are not valid).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    std::size_t length;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
    String(name);
    out.push_back(':');
    needComma = false;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    out.push_back('"');
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 0x0f]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
    needComma = true;
}

void JsonWriter::Int(std::int64_t value) {
    Separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    needComma = true;
}

void JsonWriter::Bool(bool value) {
    Separate();
    out += value ? "true" : "false";
    needComma = true;
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        const float finite = std::isnan(value) ? 0.0f
                             : value > 0       ? std::numeric_limits<float>::max()
                                               : std::numeric_limits<float>::lowest();
        Log::Warning("Save: an amount that JSON cannot hold was written as " + std::to_string(finite));
        value = finite;
    }
    Separate();
    char buffer[48];
    // Readers take JSON numbers as doubles: the shortest float text is used when the double it
    // reads as still rounds to this float, otherwise the shortest text of the float's exact double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double read = 0.0;
    std::from_chars(buffer, result.ptr, read);
    if (static_cast<float>(read) != value)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    out.append(buffer, result.ptr);
    // Whole amounts keep a fraction part, so they stay floats to a reader and -0 keeps its sign.
    if (std::string_view(buffer, result.ptr).find_first_of(".e") == std::string_view::npos) out += ".0";
    needComma = true;
}

}  // namespace cv
