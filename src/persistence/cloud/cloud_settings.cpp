/*
 * Gathers the address, the salt and the preference key a cloud-save client needs and checks them
 * before handing them out. Load takes each value from the environment first, opens the settings
 * file only when at least one is still unset, and passes the three to Make, which trims the
 * address and runs Problem. Failure comes back as an empty optional with the reason in the
 * caller's error text, so the caller tests the result first.
 */
#include "persistence/cloud/cloud_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/net/http_url.h"
#include "persistence/data_directory.h"

namespace cv {
namespace {

// Code points of valid UTF-8 text, or none for bytes that are not UTF-8.
std::optional<std::size_t> CountCharacters(std::string_view text) {
    // Each pass reads the lead byte at i, takes the length it announces and checks the bytes after
    // it. For C3 A9 (é) the lead C3 gives length 2 and A9 & C0 is 80, so two bytes add one to
    // count.
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // 80 to C1 and F5 to FF cannot start a character: they are continuation bytes, leads of
        // overlong two-byte forms, or leads of values past U+10FFFF.
        std::size_t length = b < 0x80                 ? 1
                             : b >= 0xC2 && b <= 0xDF ? 2
                             : b >= 0xE0 && b <= 0xEF ? 3
                             : b >= 0xF0 && b <= 0xF4 ? 4
                                                      : 0;
        // Has to come before the loop, which reads text[i + k] with no bounds check of its own.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        const auto b1 = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        // These need the second byte as well as the lead: E0 80 80 is overlong, ED A0 80 is the
        // surrogate U+D800 and F4 90 80 80 is U+110000.
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
            (b == 0xF4 && b1 > 0x8F))
            return std::nullopt;
        i += length;
        ++count;
    }
    return count;
}

// Compares ASCII ranges, so the answer does not vary with the locale as that of std::isalnum may.
bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a char above 7F can be;
    // hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Problems name the setting, never its value: an address may carry a password or a private
// host, and the log is no place for either.
std::string UrlProblem(const std::string& url) {
    const std::string setting = std::string("the cloud-save address (") + CloudSettings::UrlVariable + ")";
    // Requests append "/" and a path to the address; behind a "?" or "#" that path would become
    // part of the query or fragment.
    if (url.find_first_of("?#") != std::string::npos) return setting + " must not hold a query or a fragment";
    std::string error;
    const auto parsed = HttpUrl::Parse(url, error);
    if (!parsed) return setting + " cannot be used: " + error;
    const std::string host = Lower(parsed->Host);
    // Compared in lower case, so "LOCALHOST" passes too. Other loopback spellings such as ::1 are
    // refused over plain http.
    if (!parsed->Secure && host != "127.0.0.1" && host != "localhost")
        return setting +
               " uses plain http to another computer: use https (plain http is only for 127.0.0.1 and "
               "localhost)";
    return {};
}

// A variable that is set but empty counts as unset, so the settings file can still supply the
// value.
std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The members of the settings file; a missing file gives none of them.
struct FileValues {
    std::optional<std::string> Url, Salt, UuidKey;
};

// True means Load may go on, even with nothing read; false means error is set and Load gives up.
bool ReadSettingsFile(const std::filesystem::path& file, FileValues& values, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "the settings file " + file.string() + " cannot be opened";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the settings file " + file.string() + " is not a JSON object";
        return false;
    }
    // An absent, null or empty member leaves out unset and is no error here; Load reports it as
    // missing if the environment lacks it too. Only a value of another type fails.
    const auto member = [&](const char* name, std::optional<std::string>& out) {
        const auto it = json.find(name);
        if (it == json.end() || it->is_null()) return true;
        if (!it->is_string()) {
            error = "the settings file " + file.string() + ": \"" + name + "\" must be a string";
            return false;
        }
        if (!it->get_ref<const std::string&>().empty()) out = it->get<std::string>();
        return true;
    };
    // Stops at the first member of a wrong type, so error names that one. All three are checked,
    // even one the environment already supplies.
    return member("url", values.Url) && member("salt", values.Salt) && member("uuid_key", values.UuidKey);
}

}  // namespace

bool CloudSettings::IsValidSalt(std::string_view salt) {
    // Counts characters, not bytes: sixteen "é" take 32 bytes and pass. Bytes that are not UTF-8
    // give no count, which never equals SaltLength.
    return CountCharacters(salt) == SaltLength;
}

// Reports the first problem only, in the order address, salt, key. Each empty value is tested
// before its format, so a missing setting is not described as a malformed one.
std::string CloudSettings::Problem() const {
    if (BaseUrl.empty()) return std::string("no cloud-save address is set (") + UrlVariable + ")";
    if (std::string problem = UrlProblem(BaseUrl); !problem.empty()) return problem;
    if (Salt.empty()) return std::string("no cloud-save salt is set (") + SaltVariable + ")";
    if (!IsValidSalt(Salt))
        return std::string("the cloud-save salt (") + SaltVariable + ") must be exactly " +
               std::to_string(SaltLength) + " characters";
    if (UuidKey.empty()) return std::string("no cloud uuid preference key is set (") + UuidKeyVariable + ")";
    if (UuidKey.size() != UuidKeyLength || !std::all_of(UuidKey.begin(), UuidKey.end(), IsLetterOrDigit))
        return std::string("the cloud uuid preference key (") + UuidKeyVariable + ") must be " +
               std::to_string(UuidKeyLength) + " letters and digits";
    return {};
}

std::optional<CloudSettings> CloudSettings::Make(std::string baseUrl, std::string salt, std::string uuidKey,
                                                 std::string& error) {
    // "https://host/" and "https://host" name the same service; requests add their own "/".
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    CloudSettings settings{std::move(baseUrl), std::move(salt), std::move(uuidKey)};
    // Overwrites whatever error held: it is empty after a success. An address made of slashes
    // alone has been trimmed to nothing and is reported as not set.
    error = settings.Problem();
    if (!error.empty()) return std::nullopt;
    return settings;
}

std::optional<CloudSettings> CloudSettings::Load(const std::filesystem::path& dataFolder,
                                                 std::string& error) {
    std::optional<std::string> url = NonEmptyEnv(UrlVariable);
    std::optional<std::string> salt = NonEmptyEnv(SaltVariable);
    std::optional<std::string> uuidKey = NonEmptyEnv(UuidKeyVariable);
    // With all three in the environment the file is not opened, so a broken one does no harm then.
    if (!url || !salt || !uuidKey) {
        FileValues file;
        if (dataFolder.empty()) {
            // Nothing to fall back on; the missing values are reported below.
        } else if (!ReadSettingsFile(dataFolder / FileName, file, error)) {
            return std::nullopt;
        }
        if (!url) url = file.Url;
        if (!salt) salt = file.Salt;
        if (!uuidKey) uuidKey = file.UuidKey;
    }
    const std::string where = dataFolder.empty() ? std::string("the environment")
                                                 : "the environment or " + (dataFolder / FileName).string();
    if (!url || !salt || !uuidKey) {
        std::string missing;
        for (const auto& [value, name] :
             {std::pair{&url, UrlVariable}, {&salt, SaltVariable}, {&uuidKey, UuidKeyVariable}}) {
            // value points to the optional, so this asks whether the setting was found, not what
            // it holds. With only the salt found, missing becomes the address variable, a comma
            // and the key variable.
            if (*value) continue;
            if (!missing.empty()) missing += ", ";
            missing += name;
        }
        error = "the cloud-save settings are missing (" + missing + "): set them in " + where;
        return std::nullopt;
    }
    return Make(std::move(*url), std::move(*salt), std::move(*uuidKey), error);
}

// DataDirectory may return an empty path; the environment is then the only source.
std::optional<CloudSettings> CloudSettings::Load(std::string& error) {
    return Load(DataDirectory(), error);
}

}  // namespace cv
