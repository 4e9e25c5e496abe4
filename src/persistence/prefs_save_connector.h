#pragma once
// The local save: the player as one line of JSON in the preference "player", and a ring of
// backups of it in the same file (every few minutes of play and on each change of village).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"
#include "persistence/save_connector.h"

namespace cv {

class PrefsSaveConnector : public SaveConnector {
  public:
    static constexpr const char* PlayerKey = "player";
    // Far above any real save (a late-game player is a few hundred kilobytes). A stored player
    // beyond it is refused rather than decoded, which would take many times its size in memory
    // and block every later save; a player that grew beyond it is not written.
    static constexpr std::size_t MaxPlayerBytes = std::size_t{16} << 20;
    // Game-clock seconds between two backups while the village stays the same.
    static constexpr std::int64_t BackupPeriod = 300;

    explicit PrefsSaveConnector(PrefsStore& prefs) : prefs(prefs) {}

    // Decodes a stored text; none, empty or blank text gives a new player. A player without a
    // Guid (a new one) gets a fresh Guid and the starting purse. Fails on text that cannot be
    // decoded or is larger than MaxPlayerBytes.
    static PlayerDecodeResult GetPlayerFromSave(const std::optional<std::string>& json);

    // Reads the stored player (or makes one), stores it at once and hands it over. Nothing is
    // handed over, and the file is left exactly as it was, when the save cannot be read or
    // cannot be written (playing on would lose everything played): Problem() says why.
    bool Init(const std::string& userId, OnUpdated onUpdated) override;
    // Writes the player (and, when one is due, a backup of it in the same transaction).
    bool Save(const Player& player) override;
    std::optional<SaveProblem> Problem() const override { return problem; }

    PrefsStore& Store() const { return prefs; }

    // The kind of problem a store failure is for the player.
    static SaveProblemKind KindOf(PrefsStore::Problem problem);
    // Whether the stored player can be loaded (read, within the size limit, decoded).
    static bool StoredPlayerReadable(const PrefsStore& prefs);
    // A backup record of the player (its save time, village and level).
    static SaveBackup BackupInfoOf(const Player& player);

  private:
    bool Refuse(SaveProblemKind kind, const std::string& detail, std::uintmax_t bytes = 0);
    bool BackupDue(const Player& player) const;

    PrefsStore& prefs;
    std::optional<SaveProblem> problem;
    std::optional<SaveBackup> latestBackup;
};

}  // namespace cv
