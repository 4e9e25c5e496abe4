#pragma once
// Checks data/icons.json for the data checker (--validate-data): malformed JSON, entries with
// neither an emoji nor an image, image files that do not exist. The engine knows no data
// checker, so problems come back as plain records the checker turns into its own lines.
#include <filesystem>
#include <string>
#include <vector>

namespace cv {

struct IconMapProblem {
    bool IsWarning = false;
    std::string File;     // the data directory joined with "icons.json", e.g. "data/icons.json"
    std::string Path;     // the icon id, or "id.field"; empty for the whole file
    std::string Message;
    // "data/icons.json: <id>: message"; warnings begin with "warning: ".
    std::string ToString() const;
};

// Appends every problem found; true when none of them is an error. Unknown keys inside an entry
// are warnings.
bool ValidateIconMap(const std::filesystem::path& dataDir, std::vector<IconMapProblem>& problems);

}  // namespace cv
