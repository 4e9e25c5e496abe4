/*
 * Turns numbers and strings into text, alone or inside a pattern with {index,width:format}
 * placeholders. FormatArgs finds the placeholders, and each argument picks the integer or the
 * floating-point path by the type it holds. An empty format gives the shortest text, a letter with
 * an optional precision a standard form, and other formats are read as custom patterns. Fixed and
 * custom output share one rounding step that yields the digits of the magnitude only, so each
 * caller decides about the sign after it knows whether the result became zero.
 */
#include "common/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/compat/charconv.h"

namespace cv {
namespace {

struct Digits {
    std::string integer;   // no leading zeros ("" for zero)
    std::string fraction;  // exactly the requested count
};

// |value| rounded to `decimals` places, halves away from zero, from the exact binary value.
Digits RoundAbs(double value, int decimals) {
    // The limit keeps the text within `buf`: at most 309 whole digits, a point and 60 + 25
    // decimals. A request for more than 60 places yields 60.
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    value = std::fabs(value);
    // Far more digits than a double holds below the rounding place, so the first dropped
    // digit and the rest decide the rounding exactly.
    char buf[1024];
    auto [end, ec] = compat::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, decimals + 25);
    std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
    const std::size_t dot = s.find('.');
    std::string integer = dot == std::string::npos ? s : s.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    // Keeps one digit past the last wanted place, and that digit alone decides the rounding. With
    // two places 0.125 leaves "125" and goes up to 0.13, while 1.005 is stored slightly below its
    // written value, leaves "004" and stays 1.00.
    fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
    const bool up = fraction.back() >= '5';
    fraction.pop_back();
    // Whole and decimal digits are joined so that a carry can run across the point. For 9.996 at
    // two places "999" becomes "000", and a 1 is put in front: "1000".
    std::string all = integer + fraction;
    if (up) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[static_cast<std::size_t>(i)] == '9') {
                all[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++all[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    Digits d;
    // The split counts from the end, so a digit gained by the carry falls to the whole part:
    // "1000" at two places is 10 and 00.
    d.fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));
    d.integer = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
    const std::size_t nz = d.integer.find_first_not_of('0');
    d.integer = nz == std::string::npos ? std::string() : d.integer.substr(nz);
    return d;
}

// Relies on RoundAbs having stripped the leading zeros, which leaves the whole part empty for
// anything below one.
bool IsZero(const Digits& d) {
    return d.integer.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
}

// Puts a comma after a digit when the number of digits still to come is a multiple of three:
// 1234567 has six left after the 1 and three after the 4, giving 1,234,567. Expects digits only,
// without a sign.
std::string Group(const std::string& integer) {
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        out += integer[static_cast<std::size_t>(i)];
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string Fixed(double value, int decimals, bool grouping) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const Digits d = RoundAbs(value, decimals);
    std::string integer = d.integer.empty() ? "0" : d.integer;
    if (grouping) integer = Group(integer);
    std::string out;
    // A value that rounds to zero prints without a sign.
    if (value < 0 && !IsZero(d)) out += '-';
    out += integer;
    if (decimals > 0) out += "." + d.fraction;
    return out;
}

// Shortest text that reads back as the value: fixed notation for exponents -5..14, otherwise
// "1.5E+20" style.
std::string General(double value, bool isFloat) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Negative zero compares equal too, so it also prints without a sign.
    if (value == 0.0) return "0";
    char buf[64];
    // A float has to be narrowed back before the conversion. As a double, 0.1f would need many
    // more digits to read back and would print as 0.10000000149011612 instead of 0.1.
    std::to_chars_result r = isFloat
        ? compat::to_chars(buf, buf + sizeof(buf), static_cast<float>(value), std::chars_format::scientific)
        : compat::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.erase(0, 1);
    }
    // The scientific form is taken apart into bare digits and an exponent, from which either
    // notation is rebuilt: 1.2345e+03 gives "12345" and 3.
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const int exponent = std::stoi(s.substr(e + 1));
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof(ex), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + ex;
    }
    if (exponent < 0) {
        // The exponent counts the places to the first non-zero digit, so one zero fewer follows
        // the point: 1.5e-04 gets three and becomes 0.00015.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    // Exponent 3 means four whole digits: "12345" is cut to 1234.5, and "12" is filled up with
    // zeros to 1200.
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits + std::string(intDigits - digits.size(), '0');
    } else {
        out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
    return out;
}

// ---- custom patterns ("+#;-#;0", "0.0#", "#,##0")

std::vector<std::string> SplitSections(std::string_view fmt) {
    // Starts with one section, so even an empty format gives the caller something to index. Quotes
    // and backslashes are copied along with the text they protect, because ParseSection interprets
    // them later; here they only stop a ';' from splitting.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (quote != 0) {
            sections.back() += c;
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\\' && i + 1 < fmt.size()) {
            sections.back() += c;
            sections.back() += fmt[++i];
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

struct Section {
    std::string prefix, middle, suffix;  // literals before, between and after the digits
    // For "0.0#" these are 1, 1 and 2: at least one whole digit, one decimal that stays even when
    // zero, and rounding at two places.
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
    bool percent = false;
};

Section ParseSection(const std::string& pattern) {
    Section s;
    bool seenDigit = false, seenDot = false;
    std::string pending;  // literals after the latest digit placeholder
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string literal;
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t stop = close == std::string::npos ? pattern.size() : close;
            literal = pattern.substr(i + 1, stop - i - 1);
            i = stop;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal = std::string(1, pattern[++i]);
        } else if (c == '0' || c == '#') {
            // Literals wait in `pending` until it is known whether another placeholder follows
            // them; those after the last one end up as the suffix.
            if (seenDigit) s.middle += pending;
            pending.clear();
            seenDigit = true;
            if (seenDot) {
                ++s.maxFrac;
                // A 0 also makes the places before it mandatory: "0.#0" keeps two decimals.
                if (c == '0') s.minFrac = s.maxFrac;
            } else if (c == '0') {
                ++s.minInt;
            }
            continue;
        } else if (c == '.') {
            if (!seenDot) {
                seenDot = true;
                // A leading point counts as the start of the number, so literals after it go
                // behind the digits and not into the prefix.
                if (!seenDigit) seenDigit = true;
                continue;
            }
            literal = ".";
        } else if (c == ',') {
            // Only a comma between the first placeholder and the point asks for grouping;
            // elsewhere it is printed as it stands.
            if (seenDigit && !seenDot) {
                s.grouping = true;
                continue;
            }
            literal = ",";
        } else {
            // The sign is both a flag for scaling and a printed literal. A quoted or escaped one
            // is handled further up and does not scale the value.
            if (c == '%') s.percent = true;
            literal = std::string(1, c);
        }
        if (seenDigit) {
            pending += literal;
        } else {
            s.prefix += literal;
        }
    }
    s.suffix = pending;
    return s;
}

std::string ApplySection(const Section& s, const Digits& d) {
    std::string integer = d.integer;
    // With no 0 before the point nothing is filled in, so 0.5 under "#.##" prints as ".5". Filling
    // comes before grouping, so that the added zeros are grouped as well: 7 under "0,000" gives
    // 0,007.
    if (static_cast<int>(integer.size()) < s.minInt) {
        integer.insert(0, static_cast<std::size_t>(s.minInt) - integer.size(), '0');
    }
    if (s.grouping && !integer.empty()) integer = Group(integer);
    std::string fraction = d.fraction;
    // Drops the optional zeros down to the mandatory places: under "0.0#" 1.50 becomes 1.5 and
    // 1.00 becomes 1.0. When no decimals remain the point goes too.
    while (static_cast<int>(fraction.size()) > s.minFrac && !fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string out = s.prefix + integer;
    if (!fraction.empty()) out += "." + fraction;
    return out + s.middle + s.suffix;
}

std::string Custom(double value, std::string_view fmt) {
    if (!std::isfinite(value)) return General(value, false);
    const std::vector<std::string> sections = SplitSections(fmt);
    // The scaling comes before the rounding, so 0.125 under "0.0%" keeps its digits and prints
    // 12.5%.
    auto digitsFor = [&](const Section& s) { return RoundAbs(s.percent ? value * 100.0 : value, s.maxFrac); };
    // The sections stand for positive, negative and zero values. A missing one falls back to the
    // first.
    std::size_t index = 0;
    if (value < 0 && sections.size() >= 2) index = 1;
    if (value == 0 && sections.size() >= 3) index = 2;
    Section section = ParseSection(sections[index]);
    Digits d = digitsFor(section);
    // A non-zero value that rounds to zero uses the zero section when there is one.
    if (index != 2 && IsZero(d) && sections.size() >= 3) {
        // The digits are made again because the zero section may ask for other places: 0.3 under
        // "0;-0;0.00" ends as 0.30.
        section = ParseSection(sections[2]);
        return ApplySection(section, digitsFor(section));
    }
    std::string out = ApplySection(section, d);
    // With a negative section the pattern writes its own sign. Otherwise the minus goes before the
    // prefix, so -5 under "$0" is -$5.
    if (value < 0 && sections.size() < 2 && !IsZero(d)) out = "-" + out;
    return out;
}

// Splits "F2" into letter and precision; false when the format is not a standard one.
bool StandardFormat(std::string_view fmt, char& letter, int& precision) {
    // A precision of -1 means none was given. Anything but up to three digits after the letter, as
    // in "F1234", makes the whole format a custom pattern. `letter` is set only on success.
    if (fmt.empty()) return false;
    const char c = static_cast<char>(fmt[0] & ~0x20);  // upper case
    if (std::string_view("FDNPGXE").find(c) == std::string_view::npos) return false;
    precision = -1;
    if (fmt.size() > 1) {
        int p = 0;
        for (std::size_t i = 1; i < fmt.size(); ++i) {
            if (fmt[i] < '0' || fmt[i] > '9' || i > 3) return false;
            p = p * 10 + (fmt[i] - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

std::string FormatDouble(double value, std::string_view fmt, bool isFloat) {
    char letter;
    int precision;
    if (fmt.empty()) return General(value, isFloat);
    if (!StandardFormat(fmt, letter, precision)) return Custom(value, fmt);
    switch (letter) {
        case 'F':
            return Fixed(value, precision < 0 ? 2 : precision, false);
        case 'N':
            return Fixed(value, precision < 0 ? 2 : precision, true);
        case 'P':
            // The precision applies to the scaled value: 0.256 gives "25.60 %".
            return Fixed(value * 100.0, precision < 0 ? 2 : precision, false) + " %";
        case 'D': {
            // Whole numbers only: round first.
            const Digits d = RoundAbs(value, 0);
            std::string integer = d.integer.empty() ? "0" : d.integer;
            if (precision > 0 && static_cast<int>(integer.size()) < precision) {
                integer.insert(0, static_cast<std::size_t>(precision) - integer.size(), '0');
            }
            // Tests the digits before zero filling, so -0.4 under "D2" is 00 without a minus.
            return (value < 0 && !d.integer.empty() ? "-" : "") + integer;
        }
        // G, E and X all give the shortest form here, and their precision is ignored.
        default:
            return General(value, isFloat);
    }
}

std::string FormatInteger(std::int64_t value, std::string_view fmt) {
    char letter;
    int precision;
    if (fmt.empty()) return std::to_string(value);
    if (!StandardFormat(fmt, letter, precision)) return Custom(static_cast<double>(value), fmt);
    // Works on the decimal text, so large values keep all digits that a double could not hold.
    // Removing the minus from the text also avoids negating the lowest 64-bit value, which has no
    // positive counterpart. The precision counts digits only: -7 under "D3" is -007.
    if (letter == 'D' || letter == 'G') {
        const bool negative = value < 0;
        std::string digits = std::to_string(value);
        if (negative) digits.erase(0, 1);
        if (precision > 0 && static_cast<int>(digits.size()) < precision) {
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        }
        return (negative ? "-" : "") + digits;
    }
    if (letter == 'X') {
        char buf[32];
        // The cast shows a negative value in two's complement, so -1 gives sixteen f digits. The
        // case follows the letter as written in `fmt`, since `letter` is already upper case.
        auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), static_cast<std::uint64_t>(value), 16);
        std::string hex(buf, end);
        if (fmt[0] == 'X') {
            for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (precision > 0 && static_cast<int>(hex.size()) < precision) {
            hex.insert(0, static_cast<std::size_t>(precision) - hex.size(), '0');
        }
        return hex;
    }
    // The remaining letters go through double, which is exact only up to 2^53 in magnitude.
    return FormatDouble(static_cast<double>(value), fmt, false);
}

// Counts the bytes that do not continue a UTF-8 sequence, so that a two-byte letter takes one
// column of the width.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

std::string FormatArg::ToString(std::string_view fmt) const {
    if (const auto* sv = std::get_if<std::string_view>(&value)) return std::string(*sv);
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return FormatInteger(*i, fmt);
    if (const auto* u = std::get_if<std::uint64_t>(&value)) {
        // Values up to INT64_MAX share the signed path. Larger ones stay exact only without a
        // format.
        if (*u <= static_cast<std::uint64_t>(INT64_MAX)) return FormatInteger(static_cast<std::int64_t>(*u), fmt);
        return fmt.empty() ? std::to_string(*u) : FormatDouble(static_cast<double>(*u), fmt, false);
    }
    return FormatDouble(std::get<double>(value), fmt, isFloat);
}

std::string FormatNumber(double value, std::string_view fmt) { return FormatDouble(value, fmt, false); }
std::string FormatNumber(std::int64_t value, std::string_view fmt) { return FormatInteger(value, fmt); }

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // A doubled brace prints one, and so does a single closing brace without an opening one.
        if (c == '}') {
            out += '}';
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first closing brace ends the placeholder, even inside quotes in its format.
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view body = pattern.substr(i + 1, close - i - 1);
        const std::string_view whole = pattern.substr(i, close - i + 1);
        i = close + 1;
        // index [, width] [: format]
        std::size_t p = 0;
        std::size_t index = 0;
        bool haveIndex = false;
        // The bound stops the number before it can overflow. A digit left over is neither ',' nor
        // ':', so the placeholder is then rejected and copied as written; the width below works
        // alike.
        while (p < body.size() && body[p] >= '0' && body[p] <= '9' && index < 1000000) {
            index = index * 10 + static_cast<std::size_t>(body[p] - '0');
            haveIndex = true;
            ++p;
        }
        int width = 0;
        bool ok = haveIndex;
        if (ok && p < body.size() && body[p] == ',') {
            ++p;
            bool negative = false;
            if (p < body.size() && body[p] == '-') {
                negative = true;
                ++p;
            }
            bool digits = false;
            while (p < body.size() && body[p] >= '0' && body[p] <= '9' && width < 10000) {
                width = width * 10 + (body[p] - '0');
                digits = true;
                ++p;
            }
            ok = digits;
            if (negative) width = -width;
        }
        std::string_view fmt;
        if (ok && p < body.size()) {
            if (body[p] == ':') {
                fmt = body.substr(p + 1);
            } else {
                ok = false;
            }
        }
        if (!ok || index >= args.size()) {
            out.append(whole);  // left as written
            continue;
        }
        std::string text = args[index].ToString(fmt);
        const int len = CodePoints(text);
        // A positive width aligns right and a negative one left: "42" gets three spaces in front
        // for 5 and behind for -5. Longer text is not cut.
        if (width > len) {
            text.insert(0, static_cast<std::size_t>(width - len), ' ');
        } else if (-width > len) {
            text.append(static_cast<std::size_t>(-width - len), ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace cv
