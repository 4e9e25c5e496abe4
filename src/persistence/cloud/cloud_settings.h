#pragma once
// Where the cloud-save service is and the shared values the client needs to talk to it.
//
// None of these is built into the game: the service address, the 16-character salt that goes in
// front of every body before it is hashed into the "token" header, and the preference key under
// which the player's cloud uuid is kept come from the environment (CAT_VILLAGE_CLOUD_URL,
// CAT_VILLAGE_CLOUD_SALT, CAT_VILLAGE_CLOUD_UUID_KEY) or, for each one not set there, from the
// file cloud_save.json in the player's data folder ({"url": ..., "salt": ..., "uuid_key": ...}).
//
// The salt is a secret shared with the service, and an address may carry a password: no error
// text made here quotes any setting's value, it names the setting instead.
// Plain http is allowed only to 127.0.0.1 and localhost, because the token only tells the service
// who sent a body; it does not protect the save in transit.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

struct CloudSettings {
    static constexpr const char* FileName = "cloud_save.json";
    static constexpr const char* UrlVariable = "CAT_VILLAGE_CLOUD_URL";
    static constexpr const char* SaltVariable = "CAT_VILLAGE_CLOUD_SALT";
    static constexpr const char* UuidKeyVariable = "CAT_VILLAGE_CLOUD_UUID_KEY";
    static constexpr std::size_t SaltLength = 16;     // characters
    static constexpr std::size_t UuidKeyLength = 34;  // letters and digits

    std::string BaseUrl;  // without a trailing "/"; request addresses are BaseUrl + "/" + path
    std::string Salt;
    std::string UuidKey;

    // Empty when the settings can be used, else why not (naming the setting, never its value).
    std::string Problem() const;
    // Exactly SaltLength characters of UTF-8 text (the service checks its own salt the same way).
    static bool IsValidSalt(std::string_view salt);

    // Checks the values and trims trailing slashes off the address; none with `error` set when
    // one of them cannot be used.
    static std::optional<CloudSettings> Make(std::string baseUrl, std::string salt, std::string uuidKey,
                                             std::string& error);
    // From the environment, then the settings file of `dataFolder` for whatever is not set there.
    static std::optional<CloudSettings> Load(const std::filesystem::path& dataFolder, std::string& error);
    // The same with the player's data folder.
    static std::optional<CloudSettings> Load(std::string& error);
};

}  // namespace cv
