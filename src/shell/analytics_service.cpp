/*
 * Turns an analytics value into text according to the type it holds.
 */
#include "shell/analytics_service.h"

#include "common/compat/charconv.h"

namespace cv {

std::string AnalyticsValueText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    char buffer[32];
    const auto result = compat::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    // to_chars writes no terminating null, so the returned end pointer sets the length.
    return std::string(buffer, result.ptr);
}

}  // namespace cv
