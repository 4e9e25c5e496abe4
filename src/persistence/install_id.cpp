/*
 * Gives an install a lasting random id. InstallId returns the stored one if the file holds a valid
 * UUID; otherwise it makes a new one, creates the folder if needed and writes the file through a
 * temporary copy.
 */
#include "persistence/install_id.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "common/log.h"
#include "persistence/data_directory.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // For " ab\n" first is 1 and last is 2, so two characters are kept.
    return text.substr(first, last - first + 1);
}

bool WriteWhole(const std::filesystem::path& file, const std::string& text) {
    // Written beside the target and renamed over it, so a torn write never leaves half an id.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text << '\n';
        // Forces the buffered text out now, so that a full disk shows in the test below; the
        // destructor would close the file without reporting it.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace

std::string InstallId(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / InstallIdFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string id = Trimmed(text.str());
        // A file that cannot be opened reads as empty text, fails here and is treated like one
        // with a damaged id.
        if (IsUuidText(id)) return id;
        Log::Warning("Install id file " + file.string() + " does not hold an id; a new one replaces it");
    }
    std::string id = NewUuid();
    std::string error;
    if (!EnsureDirectory(folder, error) || !WriteWhole(file, id)) {
        Log::Warning("Install id file " + file.string() + " cannot be written" +
                     (error.empty() ? std::string() : ": " + error) + "; the id lasts for this run only");
    }
    return id;
}

}  // namespace cv
