#pragma once
// Problems found in a data file: which file, which field (a path such as
// "Buildings.sawmill_1_1.Ranks[2].Values") and what is wrong. Errors stop the game from using
// the data; warnings are shown but do not.
#include <string>
#include <string_view>
#include <vector>

namespace cv {

enum class DiagnosticSeverity { Warning, Error };

struct Diagnostic {
    DiagnosticSeverity Severity = DiagnosticSeverity::Error;
    std::string File;
    std::string Path;  // empty when the problem concerns the whole file
    std::string Message;

    bool IsError() const { return Severity == DiagnosticSeverity::Error; }
    // "file: path: message", "file: message" without a path; warnings begin with "warning: ".
    std::string ToString() const;
};

class Diagnostics {
  public:
    std::vector<Diagnostic> Items;

    void Error(std::string_view file, std::string_view path, std::string_view message);
    void Warning(std::string_view file, std::string_view path, std::string_view message);
    void Append(const Diagnostics& other);

    bool HasErrors() const { return ErrorCount() > 0; }
    std::size_t ErrorCount() const;
    std::size_t WarningCount() const;
    bool Empty() const { return Items.empty(); }
    // Every item as a ToString() line, in the order found.
    std::vector<std::string> Lines() const;
};

// Field paths: "Locations" + "Id" gives "Locations.Id"; "Ranks" and 2 give "Ranks[2]".
std::string FieldPath(std::string_view parent, std::string_view key);
std::string IndexPath(std::string_view parent, std::size_t index);

}  // namespace cv
