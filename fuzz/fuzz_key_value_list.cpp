// Reads arbitrary text as a value list and as one item, writes the result and reads it again:
// nothing may crash, and the written form must read back to the same keys and text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "economy/key_value_list.h"
#include "economy/number_text.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::size_t NonEmptyPieces(std::string_view text) {
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > start) ++count;
        if (comma == std::string_view::npos) return count;
        start = comma + 1;
    }
}

void CheckRoundTrip(const cv::KeyValueList& list) {
    const std::string written = list.ToString();
    const cv::KeyValueList again = cv::KeyValueList::Parse(written);
    Check(again.Count() == list.Count());
    for (std::size_t i = 0; i < list.Count(); ++i) {
        Check(again[i].Type == list[i].Type);
        Check(!again[i].StringValue.has_value());
    }
    Check(again.ToString() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const cv::KeyValueList list = cv::KeyValueList::Parse(text);
    Check(list.Count() == NonEmptyPieces(text));
    for (const auto& item : list) {
        Check(item.Type == cv::ToLowerInvariant(item.Type));
        Check(item.Type.find('=') == std::string::npos && item.Type.find(',') == std::string::npos);
        Check(!item.StringValue || item.Value == 0.0f);
    }
    CheckRoundTrip(list);

    const cv::KeyValueItem item = cv::KeyValueItem::Parse(text);
    Check(item.Type.find('=') == std::string::npos);
    if (item.Type.find(',') == std::string::npos) CheckRoundTrip(cv::KeyValueList({item}));

    // A number that reads writes as its rounded value, which reads back to itself.
    if (const auto number = cv::ParseInvariantNumber(text)) {
        const std::string written = cv::FormatFixed0(*number);
        const auto again = cv::ParseInvariantNumber(written);
        Check(again.has_value());
        if (std::isnan(*number)) {
            Check(std::isnan(*again));
        } else {
            Check(*again == static_cast<float>(std::round(static_cast<double>(*number))));
        }
    }
    return 0;
}
