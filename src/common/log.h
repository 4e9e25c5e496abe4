#pragma once
// The game's one logger: information, warning and error lines. Lines go to stderr and to a
// short in-memory history that tests and the developer console read.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace cv {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The most recent lines, oldest first (at most HistorySize).
    static const std::deque<LogLine>& History();
    static void ClearHistory();
    // Whether lines are echoed to stderr (tests turn it off to keep output short).
    static void SetEcho(bool echo);
    // True when some line in the history contains the text (at the given level, or any).
    static bool Contains(std::string_view text);
    static bool Contains(LogLevel level, std::string_view text);

    static constexpr std::size_t HistorySize = 500;
};

}  // namespace cv
