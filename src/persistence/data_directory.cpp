/*
 * Finds the folder for the game's own files and creates it on request. DataDirectory only works
 * out a path, trying its sources in a fixed order, and may return an empty one; EnsureDirectory
 * turns that into an error, so it is called before anything is written.
 */
#include "persistence/data_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "persistence/browser_storage.h"

namespace cv {
namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The user database is asked only when HOME is unset or empty.
std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataDirectory() {
    if (const char* dir = NonEmptyEnv("CAT_VILLAGE_DATA_DIR")) return dir;
    // In a web page the only folder that outlives the page is the one it keeps in the browser.
    if (std::filesystem::path kept = browser_storage::Folder(); !kept.empty()) return kept;
    // The XDG rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "cat-village";
    }
    const std::filesystem::path home = HomeFolder();
    // Without this test the result would be the relative path .local/share/cat-village, under
    // whatever folder the game was started in.
    if (home.empty()) return {};
    return home / ".local" / "share" / "cat-village";
}

bool EnsureDirectory(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder is known: set CAT_VILLAGE_DATA_DIR or HOME";
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that is already there, so its result is
    // not used; ec and a second look decide.
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot create the data folder " + folder.string() + ": " +
                (ec ? ec.message() : std::string("a file of that name is in the way"));
        return false;
    }
    return true;
}

}  // namespace cv
