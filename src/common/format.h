#pragma once
// Numbered placeholders, as the game's texts and the localisation tables write them:
//   Format("Rank {0}", 3)                    "Rank 3"
//   Format("{0:F2}K", 1.2345)                "1.23K"   (fixed decimals, halves away from zero)
//   Format("{0:D2}:{1:D2}", 1, 5)            "01:05"   (at least that many digits)
//   Format("{0:+#;-#;0}%", 25.0f)            "+25%"    (sections for positive;negative;zero)
//   Format("{{0}} is {0}", 1)                "{0} is 1"
// Also "{0,5}" / "{0,-5}" (padded to a width, right / left aligned), N2 (digit groups), P0
// (percent) and custom patterns with 0, #, '.', ',' and quoted literals. Numbers use the
// invariant culture ('.' decimal point). Plain "{0}" of a float or double prints the shortest
// text that reads back as the same value ("2.5", "0.1", "3"). An integer argument with D or
// custom patterns prints exactly; a float with D is rounded to a whole number first.
//
// Bad input never throws: a placeholder whose argument is missing, or that is malformed, is left
// as written; a stray "}" stays as it is.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace cv {

class FormatArg {
public:
    FormatArg(const std::string& s) : value(std::string_view(s)) {}
    FormatArg(std::string_view s) : value(s) {}
    FormatArg(const char* s) : value(std::string_view(s == nullptr ? "" : s)) {}
    FormatArg(char c) : value(std::string(1, c)) {}
    FormatArg(bool b) : value(std::string_view(b ? "True" : "False")) {}
    FormatArg(float f) : value(static_cast<double>(f)), isFloat(true) {}
    FormatArg(double d) : value(d) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                               !std::is_same_v<T, char> && std::is_signed_v<T>,
                                           int> = 0>
    FormatArg(T v) : value(static_cast<std::int64_t>(v)) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                               !std::is_same_v<T, char> && std::is_unsigned_v<T>,
                                           int> = 0>
    FormatArg(T v) : value(static_cast<std::uint64_t>(v)) {}

    // The argument formatted with a format string (the part after ':' in a placeholder; empty
    // for the general form).
    std::string ToString(std::string_view fmt) const;

private:
    std::variant<std::string_view, std::string, std::int64_t, std::uint64_t, double> value;
    bool isFloat = false;  // a float prints its shortest float text, not its double one
};

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
    }
}

// One number with a format string ("F2", "D2", "+#;-#;0", "" for the general form).
std::string FormatNumber(double value, std::string_view fmt);
std::string FormatNumber(std::int64_t value, std::string_view fmt);

}  // namespace cv
