#include "persistence/prefs_save_connector.h"

#include <cctype>

#include "common/log.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

bool IsBlankText(const std::string& text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string SaveLocation(const PrefsStore& prefs) {
    return "preferences file " + prefs.File().string() + ", key \"" + PrefsSaveConnector::PlayerKey + "\"";
}

}  // namespace

PlayerDecodeResult PrefsSaveConnector::GetPlayerFromSave(const std::optional<std::string>& json) {
    PlayerDecodeResult result;
    if (!json || IsBlankText(*json)) {
        result.Player = std::make_unique<Player>();
    } else {
        result = DecodePlayer(*json);
        if (!result.Ok()) return result;
    }
    Player& player = *result.Player;
    if (IsBlankText(player.Guid)) {
        player.Guid = NewUuid();
        player.Wallet.Add("shovel", 10);
        player.Wallet.Add("pick", 10);
        player.Wallet.Add("drill", 1);
        player.Wallet.Add("explosives", 1);
    }
    return result;
}

bool PrefsSaveConnector::Init(const std::string& userId, OnUpdated onUpdated) {
    if (!prefs.IsOpen()) {
        Log::Error("Save not loaded: the " + SaveLocation(prefs) + " cannot be read (" + prefs.Error() +
                   "). It was left as it was.");
        return false;
    }
    std::optional<std::string> stored;
    if (const PrefsStore::Value* value = prefs.Find(PlayerKey)) {
        const auto* text = std::get_if<std::string>(value);
        if (!text) {
            Log::Error("Save not loaded: the " + SaveLocation(prefs) +
                       " holds a number, not a saved player. It was "
                       "left as it was.");
            return false;
        }
        stored = *text;
    }
    PlayerDecodeResult loaded = GetPlayerFromSave(stored);
    if (!loaded.Ok()) {
        Log::Error("Save not loaded: the save in the " + SaveLocation(prefs) + " cannot be read (" +
                   loaded.Error + "). It was left as it was.");
        return false;
    }
    // A new player is on disk at once; LastSaveTimestamp stays as it is.
    Save(*loaded.Player);
    if (onUpdated) onUpdated(std::move(loaded.Player));
    return true;
}

bool PrefsSaveConnector::Save(const Player& player) {
    prefs.SetString(PlayerKey, EncodePlayer(player));
    if (prefs.Save()) return true;
    Log::Error("The player was not saved to the " + SaveLocation(prefs) + ": " + prefs.Error());
    return false;
}

}  // namespace cv
