/*
 * Scans the block from front to back through string views, shortening the view by a line each
 * round, and copies text only for lines whose name matches.
 */
#include "engine/net/http_response_headers.h"

#include "common/text.h"

namespace cv {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> FindResponseHeader(std::string_view block, std::string_view name) {
    std::optional<std::string> found;
    while (!block.empty()) {
        const auto end = block.find('\n');
        std::string_view line = block.substr(0, end);
        // A last line without a line feed is still read: end is npos, the line takes the rest and
        // the emptied block ends the loop.
        block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || !AsciiEqualsIgnoreCase(TrimBlanks(line.substr(0, colon)), name))
            continue;
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        // Tests presence, not content, so a header with an empty value still counts as found.
        if (found) {
            *found += ", ";
            *found += value;
        } else {
            found.emplace(value);
        }
    }
    return found;
}

}  // namespace cv
