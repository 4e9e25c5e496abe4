#pragma once
// Floating-point std::to_chars / std::from_chars where the standard library has them, the
// game's own otherwise (the web's libc++ 13 has only the integer ones). Both give the same
// characters and the same values, so a save written on one platform reads the same on the other.
//
// The forms offered are the ones the game uses:
//   to_chars(first, last, value)                    shortest text that reads back as value
//   to_chars(first, last, value, fmt)               the same in fixed or scientific notation
//   to_chars(first, last, double, fmt, precision)   fixed notation, `precision` decimals
//   from_chars(first, last, value)                  chars_format::general
// Any other chars_format gives errc::invalid_argument on every platform. Integers: use std.
#include <charconv>
#include <system_error>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define CV_HAS_FLOAT_CHARCONV 1
#else
#define CV_HAS_FLOAT_CHARCONV 0
#endif

namespace cv::compat {

// The game's own conversions, built on every platform so they can be tested against the real
// ones. Output as std::to_chars: "inf", "-nan", exponents "e+05"/"e-324", round-half-even.
namespace fallback {

std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format fmt);
// Negative precision means 6, as in printf.
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt, int precision);

// C-locale strtod without leading whitespace or '+', no hex: "-", digits with an optional '.',
// an optional exponent, "inf", "infinity", "nan", "nan(chars)", letters in any case. On a value
// the type cannot hold, errc::result_out_of_range with ptr past the number and value untouched.
std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::from_chars_result from_chars(const char* first, const char* last, float& value);

}  // namespace fallback

namespace detail {
constexpr bool Supported(std::chars_format fmt) {
    return fmt == std::chars_format::fixed || fmt == std::chars_format::scientific;
}
}  // namespace detail

#if CV_HAS_FLOAT_CHARCONV
namespace use = std;
#else
namespace use = fallback;
#endif

inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return use::to_chars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return use::to_chars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt) {
    if (!detail::Supported(fmt)) return {last, std::errc::invalid_argument};
    return use::to_chars(first, last, value, fmt);
}
inline std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format fmt) {
    if (!detail::Supported(fmt)) return {last, std::errc::invalid_argument};
    return use::to_chars(first, last, value, fmt);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    if (fmt != std::chars_format::fixed) return {last, std::errc::invalid_argument};
    return use::to_chars(first, last, value, fmt, precision);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return use::from_chars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return use::from_chars(first, last, value);
}

}  // namespace cv::compat

#undef CV_HAS_FLOAT_CHARCONV
