#pragma once
// The save connector that keeps the player in a cloud-save service, as the JSON text of the save
// codec in the slot "player". The player arrives asynchronously: after the "auth" answer, once
// per "player" slot the service returns, and again after every upload whose answer lists it (the
// save controller keeps only a copy saved later than the one it runs). A user the service has no
// "player" slot for is a new player, handed over once the "auth" answer is handled; an empty or
// unreadable slot is never handed over, and an unreadable one at the start hands over nothing,
// so the service's copy is not overwritten by a new game.
//
// The settings (address, salt, uuid preference key; see cloud_settings.h) are read at Init.
// Without usable ones a single error says why, nothing is sent, and the failure is reported as
// for an unreachable service (OnAuthFail, then no save received).
#include <memory>
#include <optional>
#include <string>

#include "persistence/cloud/baas_manager.h"
#include "persistence/cloud/cloud_settings.h"
#include "persistence/save_connector.h"

namespace cv {

class PrefsStore;

class ServerSaveConnector : public SaveConnector {
  public:
    static constexpr const char* PlayerSlot = "player";

    // Reads the settings from the environment and the data folder at Init.
    explicit ServerSaveConnector(PrefsStore& prefs);
    // Uses these settings (none: no cloud save).
    ServerSaveConnector(PrefsStore& prefs, std::optional<CloudSettings> settings);

    // Connects as the user with Device_id = userId. True when the "auth" request was sent (the
    // player comes later, through onUpdated); false when the settings do not allow it.
    bool Init(const std::string& userId, OnUpdated onUpdated) override;
    // Starts the upload of the player; true when it was sent (the outcome arrives later, and a
    // failure is only logged), false when it could not be (no usable settings, or before Init).
    bool Save(const Player& player) override;
    std::optional<SaveProblem> Problem() const override { return problem; }

    // None before Init.
    const BaasManager* Manager() const { return manager.get(); }

  private:
    void OnAuthSuccess(const User& user);
    void OnAuthFail(const User& user);
    void OnSaveReceived(const std::optional<cv::Save>& save);
    void OnAuthDone(bool succeeded);

    PrefsStore& prefs;
    bool settingsFromEnvironment;
    std::optional<CloudSettings> settings;
    OnUpdated onUpdated;
    std::shared_ptr<BaasManager> manager;
    bool delivered = false;
    bool sawUnreadablePlayer = false;
    std::optional<SaveProblem> problem;
};

}  // namespace cv
