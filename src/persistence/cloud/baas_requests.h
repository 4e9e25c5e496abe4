#pragma once
// The three requests of the cloud-save service ("auth", "save/load", "save/save"): their bodies,
// the "token" header, and the reading of the answers.
//
// Every request is a PUT of a JSON body to the base address + "/" + its path, with the headers
// "Content-Type: application/json" and "token": SHA-256 over the salt followed by exactly the
// body bytes, as 64 lower-case hex digits. It runs as a routine on the requester; when it is done
// the answer is logged (cut to MaxLoggedAnswer bytes, so a hostile service cannot flood the log)
// and read. Nothing is retried.
//
// Answers are untrusted. Anything that is not a status 200 with a body of the expected shape
// (not JSON, invalid UTF-8, a member of the wrong type, a slot without its members, more than
// MaxSlots slots, a body over MaxAnswerBytes) reads as none: the failure path of the request.
// The salt and the token are never logged.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/cloud/baas_save.h"
#include "persistence/cloud/cloud_settings.h"
#include "persistence/cloud/user.h"

namespace cv {

class HttpRequest;

// The slots of an answer in order; none for an entry that was null.
using SaveList = std::vector<std::optional<Save::SaveJson>>;

class BaseRequest {
  public:
    static constexpr int TimeoutSeconds = 30;
    static constexpr std::size_t MaxLoggedAnswer = 2048;
    static constexpr std::size_t MaxAnswerBytes = 16 * 1024 * 1024;
    static constexpr std::size_t MaxSlots = 256;

    static std::string Token(std::string_view salt, std::string_view payload);
    // An answer as it goes into the log: at most MaxLoggedAnswer bytes of it, with control
    // characters and bytes that are not UTF-8 shown as "?".
    static std::string LoggableText(std::string_view text);

  protected:
    using OnDone = std::function<void(const HttpRequest& finished)>;

    explicit BaseRequest(CloudSettings settings) : settings(std::move(settings)) {}
    // Sends the payload to `uri` on the requester; `onSuccess` hears the finished request
    // whatever its outcome (a network failure has status 0).
    void DoRequest(const std::string& uri, std::string payload, OnDone onSuccess) const;

    CloudSettings settings;
};

class AuthRequest : public BaseRequest {
  public:
    static constexpr const char* Path = "auth";

    struct AuthResponse {
        std::optional<User::UserJson> user;  // none when missing, null, or without a uuid
        std::optional<SaveList> saves;       // none when missing, null or empty
    };
    using Callback = std::function<void(const std::optional<AuthResponse>& response)>;

    AuthRequest(CloudSettings settings, Callback callback)
        : BaseRequest(std::move(settings)), callback(std::move(callback)) {}

    void Send(const User& user) const;

    // One string member per id, in the user's order: {"uuid": "...","device_id": "..."}.
    static std::string Body(const User& user);
    // None for a status other than 200, an unreadable body, or a user whose uuid is empty.
    static std::optional<AuthResponse> ReadAnswer(int status, std::string_view body);

  private:
    Callback callback;
};

class SaveRequest : public BaseRequest {
  public:
    static constexpr const char* LoadPath = "save/load";
    static constexpr const char* SavePath = "save/save";

    struct SaveResponse {
        SaveList saves;
    };
    struct SavePayload {
        std::string uuid;
        std::string slot;
        std::string data;
        double progress = 0.0;
    };
    using Callback = std::function<void(const std::optional<SaveList>& saves)>;

    SaveRequest(CloudSettings settings, Callback callback)
        : BaseRequest(std::move(settings)), callback(std::move(callback)) {}

    // "save/load": every slot of the user, or the one named (when not empty).
    void Load(const std::string& uuid, const std::string& slot) const;
    // "save/save".
    void Store(const SavePayload& payload) const;

    static std::string LoadBody(const std::string& uuid, const std::string& slot);
    // uuid, slot, data, progress in that order, written as the save codec writes.
    static std::string SaveBody(const SavePayload& payload);
    // The slots of a status-200 answer with a non-empty "saves" array; none for anything else.
    static std::optional<SaveList> ReadAnswer(int status, std::string_view body);

  private:
    void Finish(const HttpRequest& finished) const;

    Callback callback;
};

}  // namespace cv
