/*
 * Reads text as a float under the invariant number styles and writes a float as a whole number.
 * ReadNumber walks the text once with a Reader and collects the sign, the significant digits and a
 * decimal scale in Digits. ParseInvariantNumber rebuilds them as plain digits with an exponent and
 * leaves the rounding to from_chars. Text that ReadNumber refuses gets a second try as a named
 * value.
 */
#include "economy/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "common/compat/charconv.h"
#include "economy/key_value_list.h"

namespace cv {

namespace {

constexpr std::string_view currencySign = "\xC2\xA4";  // ¤, the invariant culture's currency sign

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}
    // The end of the text and a real NUL both give NUL here; AtEnd tells them apart.
    char Peek() const { return pos < text.size() ? text[pos] : '\0'; }
    bool AtEnd() const { return pos >= text.size(); }
    // Call it only before the end: Match uses substr, which throws once pos lies beyond the text.
    void Next() { ++pos; }
    bool Match(std::string_view token) {
        if (text.substr(pos, token.size()) != token) return false;
        pos += token.size();
        return true;
    }
    // Only NUL characters may follow the number.
    bool OnlyNulsLeft() const {
        for (std::size_t i = pos; i < text.size(); ++i) {
            if (text[i] != '\0') return false;
        }
        return true;
    }
    // Public so that ReadNumber can step back when an "e" turns out not to start an exponent.
    std::size_t pos = 0;

private:
    std::string_view text;
};

// The magnitude is 0.significant times ten to the power of scale. "12.5" gives "125" with scale 2,
// and "0.05" gives "5" with scale -1.
struct Digits {
    bool negative = false;
    std::string significant;  // without leading zeros
    std::int64_t scale = 0;   // position of the decimal point after the first significant digit
};

// The grammar of the invariant number styles; see ParseInvariantNumber.
bool ReadNumber(std::string_view text, Digits& out) {
    Reader r(text);
    bool signSeen = false, parens = false, currencySeen = false;
    // Leading part: blanks, one sign or an opening parenthesis, one currency sign. Blanks
    // after a sign are only allowed once a currency sign has been seen ("-¤ 5").
    for (;;) {
        const char c = r.Peek();
        if (!r.AtEnd() && IsWhite(c) && !(signSeen && !currencySeen)) {
            r.Next();
            continue;
        }
        if (!signSeen && (c == '+' || c == '-') && !r.AtEnd()) {
            signSeen = true;
            out.negative = c == '-';
            r.Next();
        } else if (!signSeen && c == '(') {
            // The parenthesis takes the place of the sign, so a "+" or "-" before or after it is
            // no longer accepted.
            signSeen = parens = true;
            out.negative = true;
            r.Next();
        } else if (!currencySeen && r.Match(currencySign)) {
            currencySeen = true;
        } else {
            break;
        }
    }
    bool anyDigit = false, decimal = false;
    for (;;) {
        const char c = r.Peek();
        if (!r.AtEnd() && IsDigit(c)) {
            anyDigit = true;
            // Leading zeros are not stored, but those after the point still lower the scale.
            if (c != '0' || !out.significant.empty()) {
                out.significant.push_back(c);
                if (!decimal) ++out.scale;
            } else if (decimal) {
                --out.scale;
            }
        } else if (c == '.' && !decimal) {
            decimal = true;
        } else if (c == ',' && anyDigit && !decimal) {
            // a thousands separator; the invariant culture accepts it between any digits
        } else {
            break;
        }
        r.Next();
    }
    // Stops "-" and "." as well as words such as "Infinity", which the caller then tries by name.
    if (!anyDigit) return false;
    if (r.Peek() == 'e' || r.Peek() == 'E') {
        const std::size_t mark = r.pos;
        r.Next();
        bool negativeExponent = false;
        if (r.Peek() == '+') {
            r.Next();
        } else if (r.Peek() == '-') {
            negativeExponent = true;
            r.Next();
        }
        if (!r.AtEnd() && IsDigit(r.Peek())) {
            std::int64_t exponent = 0;
            while (!r.AtEnd() && IsDigit(r.Peek())) {
                // Growth stops above 100000, so the value never passes 1000009 and cannot
                // overflow, while the remaining digits are still consumed.
                if (exponent <= 100000) exponent = exponent * 10 + (r.Peek() - '0');
                r.Next();
            }
            out.scale += negativeExponent ? -exponent : exponent;
        } else {
            r.pos = mark;  // no exponent digits: the "e" is not part of the number
        }
    }
    for (;;) {
        const char c = r.Peek();
        if (!r.AtEnd() && IsWhite(c)) {
            r.Next();
        } else if (!signSeen && (c == '+' || c == '-') && !r.AtEnd()) {
            // A trailing sign counts only when none came first: "5-" is -5, but "-5-" is refused.
            signSeen = true;
            out.negative = c == '-';
            r.Next();
        } else if (c == ')' && parens) {
            // Clearing the flag lets a single ")" close the number; an unclosed "(5" is refused by
            // the return below.
            parens = false;
            r.Next();
        } else if (!currencySeen && r.Match(currencySign)) {
            currencySeen = true;
        } else {
            break;
        }
    }
    return !parens && r.OnlyNulsLeft();
}

std::optional<float> ReadNamedValue(std::string_view text) {
    const std::string_view word = TrimView(text);
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (EqualsIgnoreCase(word, "infinity") || EqualsIgnoreCase(word, "+infinity")) return inf;
    if (EqualsIgnoreCase(word, "-infinity")) return -inf;
    if (EqualsIgnoreCase(word, "nan") || EqualsIgnoreCase(word, "+nan") || EqualsIgnoreCase(word, "-nan")) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> ParseInvariantNumber(std::string_view text) {
    Digits digits;
    if (!ReadNumber(text, digits)) return ReadNamedValue(text);
    float magnitude = 0.0f;
    // With only zeros in the text there are no significant digits and the magnitude stays 0.
    if (!digits.significant.empty()) {
        // Moves the point from before the first digit to behind the last: "125" with scale 2 gives
        // 2 - 3 = -1, written "125e-1".
        const std::int64_t exponent = digits.scale - static_cast<std::int64_t>(digits.significant.size());
        std::string canonical = digits.significant + "e" + std::to_string(exponent);
        const auto [end, error] =
            compat::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude);
        if (error == std::errc::result_out_of_range) {
            // One error stands for both ends of the range, and the scale tells them apart: "1e50"
            // has scale 51 and becomes infinity, "1e-60" has scale -59 and becomes 0.
            magnitude = digits.scale > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        } else if (error != std::errc()) {
            return std::nullopt;
        }
    }
    return digits.negative ? -magnitude : magnitude;
}

std::string FormatFixed0(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // float to double is exact, and std::round takes halves away from zero.
    const double rounded = std::round(static_cast<double>(value));
    // Also catches negative zero: -0.4 rounds to -0.0, which would print as "-0".
    if (rounded == 0.0) return "0";
    // The largest float has 39 digits, so a sign and the closing NUL still fit.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

}  // namespace cv
