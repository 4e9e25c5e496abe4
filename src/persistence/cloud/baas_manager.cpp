/*
 * Sends the cloud requests with a builder's settings and user, and reports the answers through its
 * callbacks. Connect's answer goes to OnAuth, which updates the user held in the manager's builder
 * copy and passes the slots to OnSave; answers to loads and uploads go straight to OnSave. Loads
 * and uploads take their uuid from that same user as it stands when they are called.
 */
#include "persistence/cloud/baas_manager.h"

#include "persistence/prefs_store.h"

namespace cv {
namespace {

cv::User MakeUser(const std::optional<CloudSettings>& settings, PrefsStore& prefs, std::string deviceId) {
    if (settings) return cv::User(prefs, settings->UuidKey, std::move(deviceId));
    cv::User user;
    user.SetId(cv::User::UserIdType::Device_id, std::move(deviceId));
    return user;
}

}  // namespace

// User is declared before settings in the class, so it is built first, while the parameter is
// still whole. With the members swapped, MakeUser would read a moved-from UuidKey.
BaasManagerBuilder::BaasManagerBuilder(std::optional<CloudSettings> settings, PrefsStore& prefs,
                                       std::string deviceId)
    : User(MakeUser(settings, prefs, std::move(deviceId))), settings(std::move(settings)) {}

BaasManagerBuilder& BaasManagerBuilder::WithUserId(std::string id, cv::User::UserIdType type) {
    User.SetId(type, std::move(id));
    return *this;
}

BaasManagerBuilder& BaasManagerBuilder::WithOnAuthSuccessCallback(UserCallback callback) {
    OnAuthSuccess = std::move(callback);
    return *this;
}

BaasManagerBuilder& BaasManagerBuilder::WithOnAuthFailCallback(UserCallback callback) {
    OnAuthFail = std::move(callback);
    return *this;
}

BaasManagerBuilder& BaasManagerBuilder::WithOnSaveReceivedCallback(SaveCallback callback) {
    OnSaveReceived = std::move(callback);
    return *this;
}

BaasManagerBuilder& BaasManagerBuilder::WithOnAuthDoneCallback(AuthDoneCallback callback) {
    OnAuthDone = std::move(callback);
    return *this;
}

// The constructor is private, which rules out make_shared, and weak_from_this later depends on
// this shared pointer. The builder is copied, so changing it afterwards does not reach a manager
// already built.
std::shared_ptr<BaasManager> BaasManagerBuilder::Build() const {
    return std::shared_ptr<BaasManager>(new BaasManager(*this));
}

bool BaasManager::Connect() {
    if (!builder.Settings()) {
        // The callbacks run before Connect returns and may release the manager, so nothing after
        // this call touches a member.
        OnAuth(std::nullopt);
        return false;
    }
    std::weak_ptr<BaasManager> self = weak_from_this();
    AuthRequest(*builder.Settings(), [self](const std::optional<AuthRequest::AuthResponse>& response) {
        if (auto manager = self.lock()) manager->OnAuth(response);
    }).Send(builder.User);
    return true;
}

SaveRequest::Callback BaasManager::SaveAnswerHandler() {
    std::weak_ptr<BaasManager> self = weak_from_this();
    return [self](const std::optional<SaveList>& saves) {
        if (auto manager = self.lock()) manager->OnSave(saves);
    };
}

bool BaasManager::LoadFromCloud(const std::string& slot) {
    if (!builder.Settings()) {
        OnSave(std::nullopt);
        return false;
    }
    SaveRequest(*builder.Settings(), SaveAnswerHandler()).Load(builder.User.Uuid().value_or(""), slot);
    return true;
}

bool BaasManager::SaveToCloud(const std::string& slot, const std::string& data, double progress) {
    if (!builder.Settings()) {
        OnSave(std::nullopt);
        return false;
    }
    const SaveRequest::SavePayload payload{builder.User.Uuid().value_or(""), slot, data, progress};
    SaveRequest(*builder.Settings(), SaveAnswerHandler()).Store(payload);
    return true;
}

void BaasManager::OnAuth(const std::optional<AuthRequest::AuthResponse>& response) {
    // A callback may drop the last outside reference to this manager.
    const auto keepAlive = weak_from_this().lock();
    if (!response) {
        if (builder.OnAuthFail) builder.OnAuthFail(builder.User);
        if (builder.OnSaveReceived) builder.OnSaveReceived(builder.User, std::nullopt);
        if (builder.OnAuthDone) builder.OnAuthDone(builder.User, false);
        return;
    }
    const bool known = builder.User.UpdateFromJson(response->user);
    if (known) {
        if (builder.OnAuthSuccess) builder.OnAuthSuccess(builder.User);
    } else {
        if (builder.OnAuthFail) builder.OnAuthFail(builder.User);
    }
    // Slots are reported even when the user was not recognised, and a missing list still gives one
    // OnSaveReceived with none.
    OnSave(response->saves);
    if (builder.OnAuthDone) builder.OnAuthDone(builder.User, known);
}

void BaasManager::OnSave(const std::optional<SaveList>& saves) {
    // Needed here too: without settings, LoadFromCloud and SaveToCloud call this directly and hold
    // no locked pointer of their own.
    const auto keepAlive = weak_from_this().lock();
    if (!saves) {
        if (builder.OnSaveReceived) builder.OnSaveReceived(builder.User, std::nullopt);
        return;
    }
    // A slot, a null and another slot give three calls: a save, none, a save.
    for (const auto& slot : *saves) {
        if (!builder.OnSaveReceived) continue;
        if (slot) {
            builder.OnSaveReceived(builder.User, Save::FromJson(*slot));
        } else {
            builder.OnSaveReceived(builder.User, std::nullopt);
        }
    }
}

}  // namespace cv
