/*
 * Holds the ids under which a player is known to the cloud-save service. The constructor takes the
 * uuid from the preferences or makes and stores one, SetId changes single ids, and UpdateFromJson
 * swaps the whole list for the service's answer. The list in memory and the stored uuid are
 * separate: only the constructor writes to the preferences.
 */
#include "persistence/cloud/user.h"

#include <algorithm>

#include "common/log.h"
#include "persistence/prefs_store.h"
#include "persistence/uuid.h"

namespace cv {

std::string_view User::KeyOf(UserIdType type) {
    switch (type) {
        case UserIdType::Uuid:
            return "uuid";
        case UserIdType::Device_id:
            return "device_id";
        case UserIdType::Gaid:
            return "gaid";
        case UserIdType::Idfa:
            return "idfa";
        case UserIdType::Google:
            return "google";
        case UserIdType::Icloud:
            return "icloud";
        case UserIdType::Provider1:
            return "provider1";
        case UserIdType::Provider2:
            return "provider2";
    }
    // Reached only by a number cast to the enumeration that matches none of its names.
    return "";
}

User::User(PrefsStore& prefs, const std::string& uuidKey, std::string deviceId) {
    const std::string stored = prefs.GetString(uuidKey);
    const std::string uuid = stored.empty() ? NewUuid() : stored;
    UserIds = {{UserIdType::Uuid, uuid}, {UserIdType::Device_id, std::move(deviceId)}};
    // They differ only when nothing was stored, so a normal start writes nothing.
    if (stored != uuid) {
        prefs.SetString(uuidKey, uuid);
        // Written at once: a uuid that only lived in memory would be a new user on every start.
        if (!prefs.Save())
            Log::Warning("The cloud uuid was not stored (" + prefs.Error() +
                         "); the next start sends a new one");
    }
}

std::optional<std::string> User::Uuid() const {
    for (const auto& [type, id] : UserIds) {
        if (type == UserIdType::Uuid) return id;
    }
    return std::nullopt;
}

void User::SetId(UserIdType type, std::string id) {
    const auto it =
        std::find_if(UserIds.begin(), UserIds.end(), [&](const auto& entry) { return entry.first == type; });
    if (it != UserIds.end()) {
        it->second = std::move(id);
    } else {
        UserIds.emplace_back(type, std::move(id));
    }
}

// Ids the service leaves out are lost: after uuid "u1", an empty gaid and google "g1", the list is
// Uuid "u1", Google "g1", and an earlier Device_id is gone.
bool User::UpdateFromJson(const std::optional<UserJson>& json) {
    if (!json || !json->uuid || json->uuid->empty()) return false;
    UserIds.clear();
    UserIds.emplace_back(UserIdType::Uuid, *json->uuid);
    const std::pair<UserIdType, const std::optional<std::string>*> others[] = {
        {UserIdType::Device_id, &json->device_id}, {UserIdType::Gaid, &json->gaid},
        {UserIdType::Idfa, &json->idfa},           {UserIdType::Google, &json->google},
        {UserIdType::Icloud, &json->icloud},       {UserIdType::Provider1, &json->provider1},
        {UserIdType::Provider2, &json->provider2},
    };
    for (const auto& [type, value] : others) {
        // The first test is for a member that was sent, the second for one that is not empty.
        if (*value && !(*value)->empty()) UserIds.emplace_back(type, **value);
    }
    return true;
}

}  // namespace cv
