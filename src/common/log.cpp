/*
 * Each write appends a line to one process-wide history, trims it, and then prints to stderr if
 * echo is on. The history and the echo flag live in function-local statics, so they are built on
 * first use and logging already works during static initialisation.
 */
#include "common/log.h"

#include <cstdio>

namespace cv {
namespace {
std::deque<LogLine>& Lines() {
    static std::deque<LogLine> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& lines = Lines();
    // The text is copied, so the caller's view need not outlive the call.
    lines.push_back({level, std::string(text)});
    while (lines.size() > HistorySize) lines.pop_front();
    // The explicit length is needed because a string_view may lack a terminating zero.
    if (Echo()) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

const std::deque<LogLine>& Log::History() { return Lines(); }
void Log::ClearHistory() { Lines().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

bool Log::Contains(std::string_view text) {
    for (const auto& line : Lines()) {
        if (line.Text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) {
    for (const auto& line : Lines()) {
        if (line.Level == level && line.Text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace cv
