#pragma once
// The cloud-save client: identifies the user to the service ("auth"), asks for the stored slots
// ("save/load") and uploads a slot ("save/save"), reporting through the builder's callbacks on
// the main loop.
//
//   auto manager = BaasManagerBuilder(settings, prefs, deviceId)
//                      .WithOnAuthSuccessCallback([](const User& u) { ... })
//                      .WithOnSaveReceivedCallback([](const User& u, const std::optional<Save>& s) { ... })
//                      .Build();
//   manager->Connect();
//
// Without usable settings nothing is ever sent: Connect reports failure at once (OnAuthFail,
// then OnSaveReceived with none) and the save requests report none.
//
// The manager must be held by its shared pointer while answers are due: an answer that arrives
// after the manager is gone is dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "persistence/cloud/baas_requests.h"
#include "persistence/cloud/cloud_settings.h"
#include "persistence/cloud/user.h"

namespace cv {

class BaasManager;
class PrefsStore;

class BaasManagerBuilder {
  public:
    using UserCallback = std::function<void(const cv::User& user)>;
    using SaveCallback = std::function<void(const cv::User& user, const std::optional<Save>& save)>;
    using AuthDoneCallback = std::function<void(const cv::User& user, bool succeeded)>;

    // The user reads (or makes and stores) the uuid under the settings' preference key; without
    // settings the user has no uuid and the preferences are left alone.
    BaasManagerBuilder(std::optional<CloudSettings> settings, PrefsStore& prefs, std::string deviceId);

    cv::User User;
    UserCallback OnAuthSuccess;
    UserCallback OnAuthFail;
    SaveCallback OnSaveReceived;
    // After an "auth" answer has been handled in full (every slot it listed reported), with
    // whether it succeeded: a user the service knows now, whose slots have all been seen.
    AuthDoneCallback OnAuthDone;

    BaasManagerBuilder& WithUserId(std::string id, cv::User::UserIdType type);
    BaasManagerBuilder& WithOnAuthSuccessCallback(UserCallback callback);
    BaasManagerBuilder& WithOnAuthFailCallback(UserCallback callback);
    BaasManagerBuilder& WithOnSaveReceivedCallback(SaveCallback callback);
    BaasManagerBuilder& WithOnAuthDoneCallback(AuthDoneCallback callback);

    // A manager with a copy of this builder.
    std::shared_ptr<BaasManager> Build() const;

    const std::optional<CloudSettings>& Settings() const { return settings; }

  private:
    std::optional<CloudSettings> settings;
};

class BaasManager : public std::enable_shared_from_this<BaasManager> {
  public:
    // Each returns whether a request was sent (false without settings).
    bool Connect();
    bool LoadFromCloud(const std::string& slot);
    bool SaveToCloud(const std::string& slot, const std::string& data, double progress);

    // With a result: the user is updated from it (OnAuthSuccess or OnAuthFail), then its slots go
    // to OnSave. Without one: OnAuthFail, then OnSaveReceived with none. OnAuthDone last.
    void OnAuth(const std::optional<AuthRequest::AuthResponse>& response);
    // None: OnSaveReceived with none. Otherwise OnSaveReceived once per slot, in order.
    void OnSave(const std::optional<SaveList>& saves);

    const BaasManagerBuilder& Builder() const { return builder; }
    const cv::User& User() const { return builder.User; }

  private:
    friend class BaasManagerBuilder;
    explicit BaasManager(BaasManagerBuilder builder) : builder(std::move(builder)) {}

    SaveRequest::Callback SaveAnswerHandler();

    BaasManagerBuilder builder;
};

}  // namespace cv
