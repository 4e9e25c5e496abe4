/*
 * Connects the game's save interface to the cloud-save manager. Init settles the settings and
 * builds a manager whose callbacks lead back here; Save encodes the player and passes it on.
 * Answers come through OnSaveReceived for slots and OnAuthDone for the end of the sign-in, and the
 * two share delivered, sawUnreadablePlayer and problem to decide whether a stored player, a new
 * one or none is handed to onUpdated.
 */
#include "persistence/cloud/server_save_connector.h"

#include "common/log.h"
#include "economy/player.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"

namespace cv {

ServerSaveConnector::ServerSaveConnector(PrefsStore& prefs) : prefs(prefs), settingsFromEnvironment(true) {}

ServerSaveConnector::ServerSaveConnector(PrefsStore& prefs, std::optional<CloudSettings> settings)
    : prefs(prefs), settingsFromEnvironment(false), settings(std::move(settings)) {}

bool ServerSaveConnector::Init(const std::string& userId, OnUpdated onUpdated) {
    // Stored before the manager exists, so that a callback set off by Connect finds it.
    this->onUpdated = std::move(onUpdated);
    std::string problem;
    if (settingsFromEnvironment) {
        settings = CloudSettings::Load(problem);
    } else if (!settings) {
        problem = "no cloud-save settings were given";
    } else {
        problem = settings->Problem();
        // Unusable settings are dropped, so the manager is built with none, just as when none were
        // given.
        if (!problem.empty()) settings.reset();
    }
    if (!settings) Log::Error("Cloud save is off: " + problem + ". Nothing is sent to the service.");

    manager = BaasManagerBuilder(settings, prefs, userId)
                  .WithUserId(userId, User::UserIdType::Device_id)
                  .WithOnAuthSuccessCallback([this](const User& user) { OnAuthSuccess(user); })
                  .WithOnAuthFailCallback([this](const User& user) { OnAuthFail(user); })
                  .WithOnSaveReceivedCallback(
                      [this](const User&, const std::optional<cv::Save>& save) { OnSaveReceived(save); })
                  .WithOnAuthDoneCallback([this](const User&, bool succeeded) { OnAuthDone(succeeded); })
                  .Build();
    return manager->Connect();
}

bool ServerSaveConnector::Save(const Player& player) {
    if (!manager) {
        Log::Error("Cloud save: the player was not uploaded, the connector was not initialised");
        return false;
    }
    // The progress sent along with the data is the number of entries in the player's Quests.
    return manager->SaveToCloud(PlayerSlot, EncodePlayer(player), static_cast<double>(player.Quests.size()));
}

void ServerSaveConnector::OnAuthSuccess(const User& user) {
    Log::Info("OnAuthSuccess uuid: " + BaseRequest::LoggableText(user.Uuid().value_or("")));
}

void ServerSaveConnector::OnAuthFail(const User& user) {
    Log::Warning("OnAuthFail uuid: " + BaseRequest::LoggableText(user.Uuid().value_or("")));
}

void ServerSaveConnector::OnSaveReceived(const std::optional<cv::Save>& save) {
    if (!save) return;
    // Names come from the service: logged as any of its text is.
    Log::Info("OnSaveReceived for slot " + BaseRequest::LoggableText(save->Slot));
    // The service may return other slots as well; they are logged and left alone.
    if (save->Slot != PlayerSlot) return;
    // A blank slot does not set sawUnreadablePlayer, so if no other copy is delivered, OnAuthDone
    // starts a new game.
    if (save->Data.find_first_not_of(" \t\r\n") == std::string::npos) {
        // Holds no progress: never a reason to replace what is played here.
        Log::Warning("Cloud save: the \"player\" slot is empty; it was not loaded");
        return;
    }
    PlayerDecodeResult decoded = PrefsSaveConnector::GetPlayerFromSave(save->Data);
    if (!decoded.Ok()) {
        Log::Error("Cloud save: the \"player\" slot cannot be read (" + decoded.Error +
                   "); it was not loaded");
        // Matters only until a player has been handed over. After that a bad copy is just logged,
        // and the running game carries on with no problem set.
        if (!delivered) {
            sawUnreadablePlayer = true;
            problem = SaveProblem{SaveProblemKind::PlayerUnreadable, {},
                                  "the cloud-save service's \"player\" slot cannot be read (" + decoded.Error + ")"};
        }
        return;
    }
    // Set before the call, so OnAuthDone will not hand over a new player on top of this one. Later
    // readable copies still go through.
    delivered = true;
    problem.reset();
    if (onUpdated) onUpdated(std::move(decoded.Player));
}

// Relies on OnSaveReceived having run for the slots of the same answer; called earlier, it would
// start a new game for a user who has a save.
void ServerSaveConnector::OnAuthDone(bool succeeded) {
    if (delivered) return;
    if (!succeeded) {
        problem = SaveProblem{SaveProblemKind::Other, {}, "the cloud-save service could not be reached or did not accept this device"};
        return;
    }
    // A stored copy that cannot be read is left for the player to decide about.
    if (sawUnreadablePlayer) return;
    // Reached only after a successful sign-in with no player delivered and no unreadable copy
    // seen.
    Log::Info("Cloud save: no saved player for this user yet; a new game starts");
    PlayerDecodeResult fresh = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    delivered = true;
    if (onUpdated) onUpdated(std::move(fresh.Player));
}

}  // namespace cv
