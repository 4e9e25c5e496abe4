#pragma once
// The game's data directory and the files read from it by path: village layouts
// ("Locations/" + id), tables, the icon map. Paths are relative to the data directory and may
// leave out the extension, as layouts are named by id alone.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

class IconMap;

class Assets {
public:
    // Sets the data directory and (re)loads its icon map; a missing or bad icon map logs a
    // warning and leaves an empty map, so every icon draws as the placeholder.
    static void SetDataDir(const std::filesystem::path& dir);
    static const std::filesystem::path& DataDir();

    // The file for a relative path: the path itself, else the path with ".json", ".txt" or
    // ".tsv" added. None when missing, or when the path would leave the data directory.
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);
    // The contents of the file for a relative path, or none (with a warning when the path is bad).
    static std::optional<std::string> ReadText(std::string_view relativePath);

    static IconMap& Icons();

    // True when a relative path stays inside the directory it is joined to (no "..", not absolute).
    static bool IsSafeRelativePath(std::string_view relativePath);
};

// The whole of a file, or none when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace cv
