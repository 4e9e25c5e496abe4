// Reading the service's answers. They come from the network, so every member is checked for its
// type before use and nothing in here throws.
#include <cmath>
#include <nlohmann/json.hpp>

#include "persistence/cloud/baas_requests.h"

namespace cv {
namespace {

using Json = nlohmann::json;

constexpr int MaxNesting = 32;

// The answers nest three levels deep; a body nested far deeper is refused before it is parsed,
// so a hostile one cannot make the parser build millions of empty arrays.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<Json> ParseObject(int status, std::string_view body) {
    if (status != 200 || body.size() > BaseRequest::MaxAnswerBytes || !NestingWithin(body, MaxNesting))
        return std::nullopt;
    Json json = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

// Missing or null gives none; false for any other type than a string.
bool OptionalString(const Json& object, const char* key, std::optional<std::string>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool RequiredString(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool RequiredNumber(const Json& object, const char* key, double& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

bool ReadSlot(const Json& entry, std::optional<Save::SaveJson>& out) {
    if (entry.is_null()) return true;  // an empty entry
    if (!entry.is_object()) return false;
    Save::SaveJson slot;
    if (!OptionalString(entry, "save_time", slot.save_time) ||
        !RequiredNumber(entry, "progress", slot.progress) || !RequiredString(entry, "slot", slot.slot) ||
        !RequiredString(entry, "data", slot.data))
        return false;
    out = std::move(slot);
    return true;
}

// The "saves" member: none when missing, null or empty; false when it is not an array of slots.
bool ReadSaves(const Json& object, std::optional<SaveList>& out) {
    const auto it = object.find("saves");
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array() || it->size() > BaseRequest::MaxSlots) return false;
    SaveList saves;
    saves.reserve(it->size());
    for (const Json& entry : *it) {
        std::optional<Save::SaveJson> slot;
        if (!ReadSlot(entry, slot)) return false;
        saves.push_back(std::move(slot));
    }
    if (!saves.empty()) out = std::move(saves);
    return true;
}

bool ReadUser(const Json& object, std::optional<User::UserJson>& out) {
    const auto it = object.find("user");
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_object()) return false;
    User::UserJson user;
    const std::pair<const char*, std::optional<std::string>*> members[] = {
        {"uuid", &user.uuid},           {"device_id", &user.device_id}, {"gaid", &user.gaid},
        {"idfa", &user.idfa},           {"google", &user.google},       {"icloud", &user.icloud},
        {"provider1", &user.provider1}, {"provider2", &user.provider2},
    };
    for (const auto& [key, value] : members) {
        if (!OptionalString(*it, key, *value)) return false;
    }
    if (user.uuid) out = std::move(user);  // a user without a uuid is dropped
    return true;
}

}  // namespace

std::optional<AuthRequest::AuthResponse> AuthRequest::ReadAnswer(int status, std::string_view body) {
    const auto json = ParseObject(status, body);
    if (!json) return std::nullopt;
    AuthResponse response;
    if (!ReadUser(*json, response.user) || !ReadSaves(*json, response.saves)) return std::nullopt;
    if (response.user && response.user->uuid->empty()) return std::nullopt;
    return response;
}

std::optional<SaveList> SaveRequest::ReadAnswer(int status, std::string_view body) {
    const auto json = ParseObject(status, body);
    if (!json) return std::nullopt;
    std::optional<SaveList> saves;
    if (!ReadSaves(*json, saves)) return std::nullopt;
    return saves;
}

}  // namespace cv
