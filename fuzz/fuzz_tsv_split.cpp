// Splits arbitrary text as a downloaded table with both separators: nothing may crash, there is
// one row per line (the text after the last line feed included), no cell holds a separator or a
// line feed, rows are trimmed at both ends, and joining a row's cells gives back its line. Each
// short cell is also read as a number: where it holds no comma, a whole number must read the same
// as an integer and as a double.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "localisation/remote_data.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Trimmed(char c) {
    return c == ' ' || c == '\r';
}

std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && Trimmed(line.front())) line.remove_prefix(1);
    while (!line.empty() && Trimmed(line.back())) line.remove_suffix(1);
    return line;
}

void CheckSplit(std::string_view body, char separator) {
    const cv::RemoteData::Table rows = cv::RemoteData::SplitTable(body, separator);
    std::size_t lineFeeds = 0;
    for (char c : body) lineFeeds += c == '\n';
    Check(rows.size() == lineFeeds + 1);

    std::size_t lineStart = 0;
    for (const auto& row : rows) {
        Check(!row.empty());
        std::string joined;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string& cell = row[i];
            Check(cell.find(separator) == std::string::npos);
            Check(cell.find('\n') == std::string::npos);
            if (i > 0) joined.push_back(separator);
            joined += cell;
        }
        Check(row.front().empty() || !Trimmed(row.front().front()));
        Check(row.back().empty() || !Trimmed(row.back().back()));

        const std::size_t lineEnd = std::min(body.find('\n', lineStart), body.size());
        Check(joined == TrimLine(body.substr(lineStart, lineEnd - lineStart)));
        lineStart = lineEnd + 1;
    }
}

void CheckNumbers(std::string_view body) {
    for (const auto& row : cv::RemoteData::SplitTable(body, '\t')) {
        for (const auto& cell : row) {
            if (cell.size() > 64) continue;
            const int asInt = cv::RemoteData::TryGetInt(cell);
            const double asDouble = cv::RemoteData::TryGetDouble(cell);
            if (asInt != -1 && cell.find(',') == std::string::npos) Check(asDouble == asInt);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    CheckSplit(body, '\t');
    CheckSplit(body, ',');
    CheckNumbers(body);
    return 0;
}
