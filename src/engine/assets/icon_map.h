#pragma once
// The icon map (data/icons.json): icon id -> an emoji or an image file under the data
// directory. Screens ask for icons by id or by the asset path "2d/Icons/" + id, so the art can
// be swapped by editing data alone.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

struct IconSource {
    std::string Emoji;  // UTF-8 text drawn with the colour emoji font
    std::string Image;  // path of a PNG relative to the data directory
    bool IsImage() const { return Emoji.empty() && !Image.empty(); }
};

class IconMap {
public:
    static constexpr std::string_view FileName = "icons.json";
    static constexpr std::string_view PathPrefix = "2d/Icons/";

    // Replaces the contents with the entries of a JSON object. On malformed text the map is left
    // empty and the message says why; entries that are not usable are skipped (the validation
    // names them).
    bool LoadFromText(std::string_view json, std::string* error);
    bool LoadFromFile(const std::filesystem::path& path, std::string* error);

    void Set(std::string id, IconSource source);
    void Clear();

    // By id or "2d/Icons/" + id; an exact match first, then the id in lower case (resource
    // type names such as "GemRed" reach the "gemred" entry). None when unknown.
    const IconSource* Find(std::string_view idOrPath) const;
    // Find, logging a warning the first time each unknown id is asked for.
    const IconSource* Lookup(std::string_view idOrPath) const;

    static std::string_view StripPrefix(std::string_view idOrPath);

    std::size_t Size() const { return entries.size(); }
    std::vector<std::string> Ids() const;

private:
    std::map<std::string, IconSource, std::less<>> entries;
    mutable std::set<std::string, std::less<>> warnedMissing;
};

}  // namespace cv
