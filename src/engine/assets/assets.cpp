/*
 * Keeps one process-wide data directory and the icon map loaded from it, and turns relative paths
 * into files below that directory. ReadText checks the path, lets Resolve find the file and reads
 * it whole; SetDataDir has to run first for any directory other than the default "data".
 */
#include "engine/assets/assets.h"

#include <fstream>
#include <sstream>

#include "common/log.h"
#include "engine/assets/icon_map.h"

namespace cv {
namespace {
std::filesystem::path& DataDirStorage() {
    static std::filesystem::path dir = "data";
    return dir;
}
IconMap& IconStorage() {
    static IconMap icons;
    return icons;
}
}  // namespace

void Assets::SetDataDir(const std::filesystem::path& dir) {
    DataDirStorage() = dir;
    std::string error;
    if (!IconStorage().LoadFromFile(dir / IconMap::FileName, &error)) {
        Log::Warning("Assets: " + error);
    }
}

const std::filesystem::path& Assets::DataDir() { return DataDirStorage(); }

IconMap& Assets::Icons() { return IconStorage(); }

bool Assets::IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty()) return false;
    const std::filesystem::path path{std::string(relativePath)};
    // On Windows "C:icons" has a root name without being absolute, and joining it would replace
    // the data directory, so each kind of root is tested.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path) {
        // Whole path components are compared, so "a/../b" is refused while "a..b" passes.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> Assets::Resolve(std::string_view relativePath) {
    if (!IsSafeRelativePath(relativePath)) return std::nullopt;
    const std::filesystem::path base = DataDir() / std::string(relativePath);
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (const char* ext : {".json", ".txt", ".tsv"}) {
        std::filesystem::path candidate = base;
        // Appends to the file name instead of replacing an extension: "Locations/a.b" tries
        // "Locations/a.b.json". The exact path was tried first, so it wins over these.
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::ReadText(std::string_view relativePath) {
    if (!IsSafeRelativePath(relativePath)) {
        Log::Warning("Assets: refused path \"" + std::string(relativePath) + "\" outside the data directory");
        return std::nullopt;
    }
    const auto path = Resolve(relativePath);
    if (!path) return std::nullopt;
    return ReadWholeFile(*path);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace cv
