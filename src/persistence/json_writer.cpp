#include "persistence/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/compat/bit.h"
#include "common/compat/charconv.h"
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

// Bytes written into a JSON string as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> PlainBytes() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}
constexpr std::array<bool, 256> plainByte = PlainBytes();

}  // namespace

void JsonWriter::Grow(std::size_t bytes) {
    out.resize(std::max({out.size() * 2, used + bytes, std::size_t{256}}));
}

void JsonWriter::Key(std::string_view name) {
    Separate();
    Put('"');
    AppendEscaped(name);
    Put("\":", 2);
    needComma = false;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    Put('"');
    AppendEscaped(text);
    Put('"');
    needComma = true;
}

void JsonWriter::AppendEscaped(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        // Most text needs no escaping: copied a run at a time.
        std::size_t end = i;
        while (end < text.size() && plainByte[static_cast<unsigned char>(text[end])]) ++end;
        Put(text.data() + i, end - i);
        i = end;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                Put("\xEF\xBF\xBD", 3);
                ++i;
            } else {
                Put(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                Put("\\\"", 2);
                break;
            case '\\':
                Put("\\\\", 2);
                break;
            case '\b':
                Put("\\b", 2);
                break;
            case '\f':
                Put("\\f", 2);
                break;
            case '\n':
                Put("\\n", 2);
                break;
            case '\r':
                Put("\\r", 2);
                break;
            case '\t':
                Put("\\t", 2);
                break;
            default: {
                const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0f]};
                Put(escaped, sizeof escaped);
            }
        }
        ++i;
    }
}

void JsonWriter::Int(std::int64_t value) {
    Separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Put(buffer, static_cast<std::size_t>(result.ptr - buffer));
    needComma = true;
}

void JsonWriter::Bool(bool value) {
    Separate();
    if (value)
        Put("true", 4);
    else
        Put("false", 5);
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
    needComma = true;
    const auto bits = compat::bit_cast<std::uint32_t>(value);
    FloatText& cached = floatCache[(bits ^ (bits >> 7) ^ (bits >> 17)) % FloatCacheSize];
    if (cached.length != 0 && cached.bits == bits) {
        Put(cached.text, cached.length);
        return;
    }
    char buffer[48];
    // Readers take JSON numbers as doubles: the shortest float text is used when the double it
    // reads as still rounds to this float, otherwise the shortest text of the float's exact double.
    auto result = compat::to_chars(buffer, buffer + sizeof buffer, value);
    double read = 0.0;
    compat::from_chars(buffer, result.ptr, read);
    if (static_cast<float>(read) != value)
        result = compat::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    std::size_t length = static_cast<std::size_t>(result.ptr - buffer);
    // Whole amounts keep a fraction part, so they stay floats to a reader and -0 keeps its sign.
    if (std::string_view(buffer, length).find_first_of(".e") == std::string_view::npos) {
        buffer[length++] = '.';
        buffer[length++] = '0';
    }
    Put(buffer, length);
    if (length <= sizeof cached.text) {
        cached.bits = bits;
        cached.length = static_cast<std::uint8_t>(length);
        std::memcpy(cached.text, buffer, length);
    }
}

}  // namespace cv
