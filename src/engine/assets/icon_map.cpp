/*
 * Loads icon entries from JSON into a sorted map and answers lookups by id or by prefixed asset
 * path. Both loaders empty the map before filling it, so a failed load never leaves old icons
 * behind. Lookup adds to Find a memory of the ids already reported, which is reset together with
 * the entries.
 */
#include "engine/assets/icon_map.h"

#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "engine/assets/assets.h"

namespace cv {
namespace {
std::string StringMember(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    // A member of another type reads as an empty string, just like an absent one.
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool IconMap::LoadFromText(std::string_view json, std::string* error) {
    entries.clear();
    warnedMissing.clear();
    // The last argument turns exceptions off; malformed text gives a discarded value, tested
    // below.
    const nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = std::string(FileName) + ": not a JSON object of icon entries";
        return false;
    }
    for (const auto& [id, entry] : root.items()) {
        if (!entry.is_object()) continue;
        // When both fields are filled the entry is kept, and IsImage is then false, so it counts
        // as an emoji.
        IconSource source{StringMember(entry, "emoji"), StringMember(entry, "image")};
        if (source.Emoji.empty() && source.Image.empty()) continue;
        entries[id] = std::move(source);
    }
    return true;
}

bool IconMap::LoadFromFile(const std::filesystem::path& path, std::string* error) {
    const auto text = ReadWholeFile(path);
    if (!text) {
        entries.clear();
        warnedMissing.clear();
        if (error) *error = path.string() + ": cannot be read";
        return false;
    }
    return LoadFromText(*text, error);
}

void IconMap::Set(std::string id, IconSource source) { entries[std::move(id)] = std::move(source); }

void IconMap::Clear() {
    entries.clear();
    warnedMissing.clear();
}

std::string_view IconMap::StripPrefix(std::string_view idOrPath) {
    // Removes the prefix once: "2d/Icons/gem" becomes "gem", while a plain "gem" passes unchanged.
    // The result views the caller's characters and must not outlive them.
    if (idOrPath.substr(0, PathPrefix.size()) == PathPrefix) idOrPath.remove_prefix(PathPrefix.size());
    return idOrPath;
}

const IconSource* IconMap::Find(std::string_view idOrPath) const {
    const std::string_view id = StripPrefix(idOrPath);
    if (const auto it = entries.find(id); it != entries.end()) return &it->second;
    // Only the requested id is lowered, not the stored keys, so an entry spelled "GemRed" is found
    // by that exact spelling alone.
    if (const auto it = entries.find(AsciiLower(id)); it != entries.end()) return &it->second;
    return nullptr;
}

const IconSource* IconMap::Lookup(std::string_view idOrPath) const {
    const IconSource* found = Find(idOrPath);
    if (!found) {
        const std::string_view id = StripPrefix(idOrPath);
        // insert reports true only for a new id. The stripped id is stored, so asking by id and by
        // path shares one warning.
        if (warnedMissing.insert(std::string(id)).second) {
            Log::Warning("IconMap: no icon for \"" + std::string(id) + "\"; drawing a placeholder");
        }
    }
    return found;
}

std::vector<std::string> IconMap::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    for (const auto& [id, source] : entries) ids.push_back(id);
    return ids;
}

}  // namespace cv
