#pragma once
// The player as the cloud-save service knows them: a uuid of their own, kept in the preferences
// so that every start sends the same one, and the other ids of the device and its accounts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cv {

class PrefsStore;

class User {
  public:
    // Saved and sent by number; the lower-case name is the JSON key.
    enum class UserIdType : std::int32_t {
        Uuid = 0,
        Device_id = 1,
        Gaid = 2,
        Idfa = 3,
        Google = 4,
        Icloud = 5,
        Provider1 = 6,
        Provider2 = 7,
    };

    // The service's description of a user; none is a member that was missing or null.
    struct UserJson {
        std::optional<std::string> uuid, device_id, gaid, idfa, google, icloud, provider1, provider2;
    };

    using IdList = std::vector<std::pair<UserIdType, std::string>>;

    // The JSON key of a type ("device_id"); "" for a value outside the enumeration.
    static std::string_view KeyOf(UserIdType type);

    // A user without ids.
    User() = default;
    // Reads the uuid under `uuidKey` (a new one when it is empty), stores the uuid in use there so
    // the next start sends the same one, and starts with the ids {Uuid, Device_id}.
    User(PrefsStore& prefs, const std::string& uuidKey, std::string deviceId);

    // In insertion order, which is the order in which they are sent.
    IdList UserIds;

    std::optional<std::string> Uuid() const;
    // Sets the id of that type, or replaces it where it stands.
    void SetId(UserIdType type, std::string id);

    // False (changing nothing) for none or a uuid that is missing or empty. Otherwise the ids
    // become exactly the ones the service returned: uuid first, then every other one that is not
    // empty in the order device_id, gaid, idfa, google, icloud, provider1, provider2.
    bool UpdateFromJson(const std::optional<UserJson>& json);
};

}  // namespace cv
