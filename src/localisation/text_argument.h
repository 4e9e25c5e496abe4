#pragma once
// One argument of a localised label: a text, a whole number, a floating-point number or nothing
// (shown as an empty text). Numbers keep their type so placeholders such as {0:F2} and {0:D2}
// format them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "common/format.h"

namespace cv {

class TextArgument {
  public:
    TextArgument() = default;
    TextArgument(std::string text) : value(std::move(text)) {}
    TextArgument(const char* text) : value(std::string(text == nullptr ? "" : text)) {}
    TextArgument(double number) : value(number) {}
    TextArgument(float number) : value(static_cast<double>(number)), isFloat(true) {}
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    TextArgument(T number) : value(static_cast<std::int64_t>(number)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
    // Valid while this argument lives.
    FormatArg ToFormatArg() const {
        if (const auto* text = std::get_if<std::string>(&value)) return FormatArg(*text);
        if (const auto* whole = std::get_if<std::int64_t>(&value)) return FormatArg(*whole);
        if (const auto* number = std::get_if<double>(&value)) {
            return isFloat ? FormatArg(static_cast<float>(*number)) : FormatArg(*number);
        }
        return FormatArg(std::string_view());
    }

    bool operator==(const TextArgument&) const = default;

  private:
    std::variant<std::monostate, std::string, std::int64_t, double> value;
    bool isFloat = false;
};

}  // namespace cv
