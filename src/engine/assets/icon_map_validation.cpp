/*
 * Walks the icon file once and turns each finding into a record appended to the caller's list. Run
 * stops early when the file cannot be read, parsed or taken as an object; otherwise every entry is
 * checked on its own, so one bad entry does not hide the next. Errors clear the ok flag that
 * becomes the result, while warnings leave it alone.
 */
#include "engine/assets/icon_map_validation.h"

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"

namespace cv {
namespace {
// Holds the directory and the output list by reference, so a checker must not outlive the call
// that supplies them.
class IconMapChecker {
public:
    IconMapChecker(const std::filesystem::path& dataDir, std::vector<IconMapProblem>& out)
        : dataDir(dataDir), fileLabel((dataDir / IconMap::FileName).generic_string()), out(out) {}

    bool Run() {
        const auto text = ReadWholeFile(dataDir / IconMap::FileName);
        if (!text) return Error("", "cannot be read");
        nlohmann::json root;
        try {
            root = nlohmann::json::parse(*text);
        } catch (const nlohmann::json::parse_error& e) {
            // Drop the library's "[json.exception.parse_error.101] " tag; keep where and why.
            std::string why = e.what();
            // The tag is cut only when the text starts with it. The added 2 covers the "] "
            // itself, so the message continues with the library's own description.
            if (const auto tag = why.find("] "); why.rfind("[json.exception", 0) == 0 && tag != std::string::npos) {
                why.erase(0, tag + 2);
            }
            return Error("", "not valid JSON: " + why);
        }
        if (!root.is_object()) return Error("", "the top level must be an object of icon entries");
        // No return is needed: the loop below has nothing to visit and ok is already false.
        if (root.empty()) Error("", "has no icon entries");
        for (const auto& [id, entry] : root.items()) Entry(id, entry);
        return ok;
    }

private:
    // Returns false so that Run can report and leave in one statement; Entry ignores the result.
    bool Error(const std::string& path, const std::string& message) {
        out.push_back({false, fileLabel, path, message});
        ok = false;
        return false;
    }

    void Warning(const std::string& path, const std::string& message) {
        out.push_back({true, fileLabel, path, message});
    }

    void Entry(const std::string& id, const nlohmann::json& entry) {
        if (id.empty()) {
            Error("", "an icon id must not be empty");
            return;
        }
        if (!entry.is_object()) {
            Error(id, "must be an object with \"emoji\" or \"image\"");
            return;
        }
        const auto emoji = entry.find("emoji");
        const auto image = entry.find("image");
        for (const auto& [key, value] : entry.items()) {
            // Runs before the checks that return, so an entry holding only "emojii" gets this
            // warning as well as the missing-field error.
            if (key != "emoji" && key != "image") Warning(id, "unknown key \"" + key + "\"");
        }
        if (emoji == entry.end() && image == entry.end()) {
            Error(id, "needs \"emoji\" or \"image\"");
            return;
        }
        // Stricter than IconMap::LoadFromText, which accepts an entry with both.
        if (emoji != entry.end() && image != entry.end()) {
            Error(id, "has both \"emoji\" and \"image\"; give one");
            return;
        }
        if (emoji != entry.end()) {
            if (!emoji->is_string() || emoji->get<std::string>().empty()) {
                Error(id + ".emoji", "must be a non-empty string");
            }
            return;
        }
        if (!image->is_string() || image->get<std::string>().empty()) {
            Error(id + ".image", "must be a non-empty string");
            return;
        }
        const std::string path = image->get<std::string>();
        // Has to precede the file test, because joining an absolute path would discard dataDir and
        // look elsewhere on the disk.
        if (!Assets::IsSafeRelativePath(path)) {
            Error(id + ".image", "\"" + path + "\" must be a path inside the data directory");
            return;
        }
        std::error_code ec;
        // The image must be named with its extension; the extensions Assets::Resolve tries are not
        // tried here. The error code overload makes a failed lookup count as not found instead of
        // throwing.
        if (!std::filesystem::is_regular_file(dataDir / path, ec)) {
            Error(id + ".image", "image file \"" + path + "\" not found");
        }
    }

    const std::filesystem::path& dataDir;
    std::string fileLabel;
    std::vector<IconMapProblem>& out;
    bool ok = true;
};
}  // namespace

std::string IconMapProblem::ToString() const {
    std::string line = IsWarning ? "warning: " : "";
    line += File + ": ";
    // Whole-file problems have no path, so the line goes straight from the file to the message.
    if (!Path.empty()) line += Path + ": ";
    return line + Message;
}

bool ValidateIconMap(const std::filesystem::path& dataDir, std::vector<IconMapProblem>& problems) {
    return IconMapChecker(dataDir, problems).Run();
}

}  // namespace cv
