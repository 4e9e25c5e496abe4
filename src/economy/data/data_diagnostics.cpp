/*
 * Collects the problems found in data files as an ordered list of items and turns them into
 * printable lines. Counts are worked out from the list on each call, so no separate totals can
 * drift from it. The two free functions at the end build the field paths that callers pass in with
 * a problem.
 */
#include "economy/data/data_diagnostics.h"

namespace cv {

std::string Diagnostic::ToString() const {
    std::string line;
    if (Severity == DiagnosticSeverity::Warning) line = "warning: ";
    line += File;
    line += ": ";
    if (!Path.empty()) {
        line += Path;
        line += ": ";
    }
    line += Message;
    return line;
}

void Diagnostics::Error(std::string_view file, std::string_view path, std::string_view message) {
    Items.push_back({DiagnosticSeverity::Error, std::string(file), std::string(path), std::string(message)});
}

void Diagnostics::Warning(std::string_view file, std::string_view path, std::string_view message) {
    Items.push_back(
        {DiagnosticSeverity::Warning, std::string(file), std::string(path), std::string(message)});
}

void Diagnostics::Append(const Diagnostics& other) {
    Items.insert(Items.end(), other.Items.begin(), other.Items.end());
}

std::size_t Diagnostics::ErrorCount() const {
    std::size_t count = 0;
    // The total is recounted on every call, so HasErrors walks the whole list too.
    for (const auto& item : Items) count += item.IsError() ? 1 : 0;
    return count;
}

std::size_t Diagnostics::WarningCount() const {
    // Relies on there being just two severities; a third would be counted as a warning here.
    return Items.size() - ErrorCount();
}

std::vector<std::string> Diagnostics::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(Items.size());
    for (const auto& item : Items) lines.push_back(item.ToString());
    return lines;
}

std::string FieldPath(std::string_view parent, std::string_view key) {
    // An empty parent is the document's root, so "Buildings" comes back without a leading dot.
    if (parent.empty()) return std::string(key);
    std::string path(parent);
    path += '.';
    path += key;
    return path;
}

std::string IndexPath(std::string_view parent, std::size_t index) {
    std::string path(parent);
    path += '[';
    path += std::to_string(index);
    path += ']';
    return path;
}

}  // namespace cv
