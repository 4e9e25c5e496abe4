#pragma once
// The number text of value lists: reading with every invariant number style allowed and
// writing with no decimal places.
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// Reads a number the way the invariant culture does with all styles allowed: blanks around it,
// a leading or trailing sign, a negative in parentheses, "." as the decimal point, "," between
// digits of the whole part, an exponent, the currency sign "¤", and the words Infinity,
// -Infinity and NaN. Out-of-range values become infinity or zero. Empty when it is no number.
std::optional<float> ParseInvariantNumber(std::string_view text);

// The value with no decimal places, halves rounded away from zero ("-3" for -2.5); a value
// that rounds to zero is written "0"; infinities and NaN are written Infinity, -Infinity, NaN.
std::string FormatFixed0(float value);

}  // namespace cv
