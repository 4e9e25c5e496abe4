/*
 * Answers the cloud save requests: signing a user in, loading save slots and storing one. Mount()
 * routes three PUT paths to Handle(), which checks size and token, takes the mutex and passes the
 * body to Auth(), Load() or Store(). Each of these parses the body with the shared helpers, which
 * fill in a 400 answer on failure, then works on the store and returns a status with a JSON body.
 * Load() and Store() answer 404 for a user the store does not know, so a client goes through
 * Auth() first.
 */
#include "cloud_save_service.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/log.h"
#include "persistence/uuid.h"

namespace cv::cloud_service {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Hashes a followed by b as one stream, the same as hashing their concatenation, and returns 64
// lowercase hex digits. Any OpenSSL failure gives an empty string, which callers must check for.
std::string Sha256Hex(std::string_view a, std::string_view b) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), a.data(), a.size()) != 1 ||
        EVP_DigestUpdate(context.get(), b.data(), b.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half of the byte first, so 0xaf becomes "af".
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0x0f]);
    }
    return text;
}

// Plain dump() throws on invalid UTF-8, so message has to be valid UTF-8; callers here pass fixed
// texts, key names and numbers, not text from the request.
ServiceAnswer Error(int status, const std::string& message) {
    Ordered body;
    body["error"] = message;
    return {status, body.dump()};
}

// UTC to the second, such as 2024-01-31T08:05:09Z. gmtime_r fills a local struct, so concurrent
// calls share no buffer.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Starting from array() makes an empty list come out as [] and not null. The ordered type writes
// members in the order they are assigned here.
Ordered SlotsJson(const std::vector<SlotRecord>& slots) {
    Ordered saves = Ordered::array();
    for (const SlotRecord& slot : slots) {
        Ordered entry;
        entry["save_time"] = slot.SaveTime;
        entry["progress"] = slot.Progress;
        entry["slot"] = slot.Slot;
        entry["data"] = slot.Data;
        saves.push_back(std::move(entry));
    }
    return saves;
}

// Replaces invalid UTF-8 in stored text with the replacement character, where the default handler
// would throw.
std::string Dump(const Ordered& json) {
    return json.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

// The body as a JSON object, or the 400 answer that says why not.
std::optional<Json> ParseBody(std::string_view body, ServiceAnswer& refusal) {
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // turns into the same 400 as a valid array or number.
    Json json = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        refusal = Error(400, "the body is not a JSON object");
        return std::nullopt;
    }
    return json;
}

// A string member: none when absent; the 400 answer when it has another type.
bool StringMember(const Json& object, const char* key, std::optional<std::string>& out,
                  ServiceAnswer& refusal) {
    // An absent key is a success that leaves out untouched; an explicit null is present but not a
    // string, so it is refused.
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        refusal = Error(400, std::string("\"") + key + "\" must be a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Stricter than StringMember(): absent and "" are both refused, and out is written only on
// success.
bool RequiredText(const Json& object, const char* key, std::string& out, ServiceAnswer& refusal) {
    std::optional<std::string> value;
    if (!StringMember(object, key, value, refusal)) return false;
    if (!value || value->empty()) {
        refusal = Error(400, std::string("\"") + key + "\" is missing or empty");
        return false;
    }
    out = std::move(*value);
    return true;
}

}  // namespace

// The checks run in a fixed order: size, token, path. An unknown path with a wrong token is
// therefore answered 403, not 404.
ServiceAnswer CloudSaveService::Handle(std::string_view path, std::string_view body, std::string_view token) {
    ServiceAnswer answer;
    if (body.size() > MaxBodyBytes) {
        answer = Error(413, "the body is larger than " + std::to_string(MaxBodyBytes) + " bytes");
    } else {
        // The token covers the salt and the raw body bytes, so the same JSON with different
        // spacing needs a different token.
        const std::string expected = Sha256Hex(salt, body);
        // An empty expected value means hashing failed and must not match an empty token. The
        // sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
        // sides; its running time does not depend on where they differ.
        const bool tokenOk = !expected.empty() && token.size() == expected.size() &&
                             CRYPTO_memcmp(token.data(), expected.data(), expected.size()) == 0;
        if (!tokenOk) {
            answer = Error(403, "the token does not match the body");
        } else {
            // Held for the whole request, so the find-then-put sequences in Auth() and Store()
            // cannot interleave. Hashing and logging stay outside it.
            std::lock_guard lock(mutex);
            if (path == "/auth") {
                answer = Auth(body);
            } else if (path == "/save/load") {
                answer = Load(body);
            } else if (path == "/save/save") {
                answer = Store(body);
            } else {
                answer = Error(404, "no such request");
            }
        }
    }
    // Logs at most 64 bytes of the path and just the size of the body; the token and the contents
    // stay out of the log.
    Log::Info("PUT " + std::string(path.substr(0, 64)) + " " + std::to_string(body.size()) + " bytes -> " +
              std::to_string(answer.Status));
    return answer;
}

// Finds or creates the user, merges the ids sent into the record, stores it and answers with the
// user and all their saves.
ServiceAnswer CloudSaveService::Auth(std::string_view body) {
    ServiceAnswer refusal;
    const auto json = ParseBody(body, refusal);
    if (!json) return refusal;
    std::optional<std::string> uuid;
    if (!StringMember(*json, "uuid", uuid, refusal)) return refusal;
    std::map<std::string, std::string> given;
    for (const char* name : IdNames) {
        std::optional<std::string> value;
        if (!StringMember(*json, name, value, refusal)) return refusal;
        // An empty id is treated as not sent, so it neither takes part in the lookup nor
        // overwrites a stored one.
        if (value && !value->empty()) given[name] = std::move(*value);
    }
    if ((uuid && uuid->size() > MaxIdLength) || std::any_of(given.begin(), given.end(), [](const auto& id) {
            return id.second.size() > MaxIdLength;
        }))
        return Error(400, "an id is longer than " + std::to_string(MaxIdLength) + " bytes");

    std::optional<UserRecord> user;
    if (uuid && !uuid->empty()) {
        user = store.FindUser(*uuid);
        // A uuid the store does not know is adopted as sent, with no ids yet.
        if (!user) user = UserRecord{*uuid, {}};
    } else {
        // Without a uuid the user is known by any id they sent before, else they are new.
        for (const char* name : IdNames) {
            // The order of IdNames decides: if two ids belong to different users, the earlier name
            // wins.
            if (const auto it = given.find(name); it != given.end())
                user = store.FindUserById(name, it->second);
            if (user) break;
        }
        if (!user) user = UserRecord{NewUuid(), {}};
    }
    // Sent ids replace stored ones of the same name; stored ids that were not sent stay.
    for (auto& [name, value] : given) user->Ids[name] = value;
    if (!store.PutUser(*user)) return Error(500, "the user could not be stored");

    Ordered answer;
    Ordered& userJson = answer["user"];
    userJson["uuid"] = user->Uuid;
    for (const char* name : IdNames) {
        const auto it = user->Ids.find(name);
        // Every name in IdNames appears in the answer, as "" when the user has no such id.
        userJson[name] = it == user->Ids.end() ? std::string() : it->second;
    }
    answer["saves"] = SlotsJson(store.Slots(user->Uuid, std::nullopt));
    return {200, Dump(answer)};
}

ServiceAnswer CloudSaveService::Load(std::string_view body) {
    ServiceAnswer refusal;
    const auto json = ParseBody(body, refusal);
    if (!json) return refusal;
    std::string uuid;
    std::optional<std::string> slot;
    if (!RequiredText(*json, "uuid", uuid, refusal) || !StringMember(*json, "slot", slot, refusal))
        return refusal;
    // An empty slot name means the same as none: no filter on the slot.
    if (slot && slot->empty()) slot.reset();
    if (!store.FindUser(uuid)) return Error(404, "unknown user");
    Ordered answer;
    answer["saves"] = SlotsJson(store.Slots(uuid, slot));
    return {200, Dump(answer)};
}

ServiceAnswer CloudSaveService::Store(std::string_view body) {
    ServiceAnswer refusal;
    const auto json = ParseBody(body, refusal);
    if (!json) return refusal;
    SlotRecord slot;
    std::string uuid;
    std::optional<std::string> data;
    if (!RequiredText(*json, "uuid", uuid, refusal) || !RequiredText(*json, "slot", slot.Slot, refusal) ||
        !StringMember(*json, "data", data, refusal))
        return refusal;
    // Only absence is refused: "" is valid data, unlike an empty uuid or slot.
    if (!data) return Error(400, "\"data\" is missing");
    const auto progress = json->find("progress");
    // The end() test must come first, since the later ones dereference the iterator. Integers pass
    // too and are stored as double.
    if (progress == json->end() || !progress->is_number() || !std::isfinite(progress->get<double>()))
        return Error(400, "\"progress\" must be a number");
    if (slot.Slot.size() > MaxIdLength) return Error(400, "the slot name is too long");
    if (!store.FindUser(uuid)) return Error(404, "unknown user");
    slot.Data = std::move(*data);
    slot.Progress = progress->get<double>();
    // The time comes from this server's clock; a save_time in the request is not read.
    slot.SaveTime = Now();
    if (!store.PutSlot(uuid, slot)) return Error(500, "the slot could not be stored");
    Ordered answer;
    // Answers with only the slot just written, as a list of one, in the same shape as Load().
    answer["saves"] = SlotsJson({slot});
    return {200, Dump(answer)};
}

void CloudSaveService::Mount(httplib::Server& server) {
    // httplib answers 413 itself for a longer body, before reading it.
    server.set_payload_max_length(MaxBodyBytes);
    // The handlers keep these pointers after the loop ends, which works because string literals
    // live as long as the program. They also capture this, so the service must outlive the
    // server's use of them.
    for (const char* path : {"/auth", "/save/load", "/save/save"}) {
        server.Put(path, [this, path](const httplib::Request& request, httplib::Response& response) {
            // A request without the header yields an empty token, which Handle() answers with 403.
            const ServiceAnswer answer = Handle(path, request.body, request.get_header_value("token"));
            response.status = answer.Status;
            response.set_content(answer.Body, "application/json");
        });
    }
}

}  // namespace cv::cloud_service
