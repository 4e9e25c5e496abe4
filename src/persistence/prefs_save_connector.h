#pragma once
// The local save: the player as one line of JSON in the preference "player".
#include <optional>
#include <string>

#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"
#include "persistence/save_connector.h"

namespace cv {

class PrefsSaveConnector : public SaveConnector {
  public:
    static constexpr const char* PlayerKey = "player";

    explicit PrefsSaveConnector(PrefsStore& prefs) : prefs(prefs) {}

    // Decodes a stored text; none, empty or blank text gives a new player. A player without a
    // Guid (a new one) gets a fresh Guid and the starting purse. Fails only on text that cannot
    // be decoded.
    static PlayerDecodeResult GetPlayerFromSave(const std::optional<std::string>& json);

    // Reads the stored player (or makes one), stores it at once and hands it over. An unreadable
    // save, or a preferences file that could not be opened, is left exactly as it is: nothing is
    // handed over and an error line says where the save is.
    bool Init(const std::string& userId, OnUpdated onUpdated) override;
    bool Save(const Player& player) override;

  private:
    PrefsStore& prefs;
};

}  // namespace cv
