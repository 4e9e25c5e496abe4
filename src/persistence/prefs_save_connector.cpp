/*
 * Moves one player between memory and a preference store, refusing rather than replacing a save it
 * cannot use. Loading checks the store, the key, the value's kind and its size before decoding,
 * then writes the player back before handing it over. Saving encodes the player, queues a backup
 * if one is due, and commits both together. The last failure stays in a shared problem record, and
 * the newest known backup decides when the next is due.
 */
#include "persistence/prefs_save_connector.h"

#include <cctype>

#include "common/log.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

bool IsBlankText(const std::string& text) {
    for (const char c : text) {
        // isspace is undefined for negative char values, which UTF-8 bytes can be, hence the cast.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string SaveLocation(const PrefsStore& prefs) {
    return "preferences file " + prefs.File().string() + ", key \"" + PrefsSaveConnector::PlayerKey + "\"";
}

std::string Megabytes(std::uintmax_t bytes) {
    // Rounds to the nearest megabyte by adding half of one before the shift: 1,572,864 bytes (1.5)
    // gives "2 MB".
    return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
}

std::string TooLarge(std::uintmax_t bytes) {
    return "it is " + Megabytes(bytes) + ", far larger than any real save (the game reads up to " +
           Megabytes(PrefsSaveConnector::MaxPlayerBytes) + ")";
}

}  // namespace

PlayerDecodeResult PrefsSaveConnector::GetPlayerFromSave(const std::optional<std::string>& json) {
    PlayerDecodeResult result;
    if (!json || IsBlankText(*json)) {
        result.Player = std::make_unique<Player>();
    } else if (json->size() > MaxPlayerBytes) {
        result.Error = TooLarge(json->size());
        return result;
    } else {
        result = DecodePlayer(*json);
        if (!result.Ok()) return result;
    }
    Player& player = *result.Player;
    // Covers both a new player and a decoded one without a Guid. A player that has a Guid skips
    // this, so the purse is not added again.
    if (IsBlankText(player.Guid)) {
        player.Guid = NewUuid();
        player.Wallet.Add("shovel", 10);
        player.Wallet.Add("pick", 10);
        player.Wallet.Add("drill", 1);
        player.Wallet.Add("explosives", 1);
    }
    return result;
}

SaveProblemKind PrefsSaveConnector::KindOf(PrefsStore::Problem problem) {
    switch (problem) {
        case PrefsStore::Problem::NoDataFolder:
            return SaveProblemKind::NoDataFolder;
        case PrefsStore::Problem::FolderUnavailable:
            return SaveProblemKind::FolderUnavailable;
        case PrefsStore::Problem::ReadOnly:
            return SaveProblemKind::ReadOnly;
        case PrefsStore::Problem::Locked:
            return SaveProblemKind::Locked;
        case PrefsStore::Problem::NotADatabase:
        case PrefsStore::Problem::Damaged:
            return SaveProblemKind::StoreUnreadable;
        case PrefsStore::Problem::DiskFull:
            return SaveProblemKind::DiskFull;
        // None lands here too, so a caller always gets a kind, even when the store recorded no
        // failure.
        case PrefsStore::Problem::None:
        case PrefsStore::Problem::Other:
            break;
    }
    return SaveProblemKind::Other;
}

bool PrefsSaveConnector::StoredPlayerReadable(const PrefsStore& prefs) {
    // The unreadable check must come before Find, which answers null for such a key; it would then
    // pass for no save at all.
    if (!prefs.IsOpen() || prefs.UnreadableReason(PlayerKey) != nullptr) return false;
    const PrefsStore::Value* value = prefs.Find(PlayerKey);
    if (value == nullptr) return true;  // no save: nothing to lose
    const auto* text = std::get_if<std::string>(value);
    // This is a full decode whose player is thrown away, so a Guid made on the way is never
    // stored.
    return text != nullptr && GetPlayerFromSave(*text).Ok();
}

SaveBackup PrefsSaveConnector::BackupInfoOf(const Player& player) {
    SaveBackup info;
    info.Time = player.LastSaveTimestamp;
    info.Village = player.CurrentLocationId;
    // Level keeps its default when the player has no location with the current id.
    if (const Location* village = player.GetLocation(player.CurrentLocationId)) info.Level = village->Level;
    return info;
}

bool PrefsSaveConnector::Refuse(SaveProblemKind kind, const std::string& detail, std::uintmax_t bytes) {
    problem = SaveProblem{kind, prefs.File(), detail, bytes};
    Log::Error("Save not loaded: " + detail + ". It was left as it was.");
    return false;
}

bool PrefsSaveConnector::Init(const std::string& userId, OnUpdated onUpdated) {
    problem.reset();
    if (!prefs.IsOpen()) return Refuse(KindOf(prefs.ProblemKind()), "the " + SaveLocation(prefs) +
                                                                          " cannot be read (" + prefs.Error() + ")");
    std::optional<std::string> stored;
    // Asked before Find: an unreadable key looks absent there, so a new player would be made and
    // saved over it.
    if (const std::string* why = prefs.UnreadableReason(PlayerKey)) {
        return Refuse(SaveProblemKind::PlayerUnreadable, "the save in the " + SaveLocation(prefs) +
                                                             " cannot be read (" + *why + ")");
    }
    if (const PrefsStore::Value* value = prefs.Find(PlayerKey)) {
        const auto* text = std::get_if<std::string>(value);
        if (!text) {
            return Refuse(SaveProblemKind::PlayerUnreadable,
                          "the " + SaveLocation(prefs) + " holds a number, not a saved player");
        }
        // Decoding would refuse this size as well, but only here does it get its own problem kind
        // and byte count. Exactly 16,777,216 bytes still passes.
        if (text->size() > MaxPlayerBytes) {
            return Refuse(SaveProblemKind::PlayerTooLarge,
                          "the save in the " + SaveLocation(prefs) + " was not opened: " + TooLarge(text->size()),
                          text->size());
        }
        stored = *text;
    }
    PlayerDecodeResult loaded = GetPlayerFromSave(stored);
    if (!loaded.Ok()) {
        return Refuse(SaveProblemKind::PlayerUnreadable,
                      "the save in the " + SaveLocation(prefs) + " cannot be read (" + loaded.Error + ")");
    }
    const std::vector<SaveBackup> backups = prefs.Backups();
    // The ring lists newest first. This must precede the Save below, or BackupDue would find no
    // earlier backup and add one at every start.
    if (!backups.empty()) latestBackup = backups.front();
    // Stored at once: a new player is on disk immediately (LastSaveTimestamp stays as it is), and
    // a save that cannot be written is found now, before anything is played into it.
    if (!Save(*loaded.Player)) {
        Log::Error("Save not loaded: it cannot be written, so the game does not start on it. It was left as it was.");
        return false;
    }
    // Ownership passes to the callback, so loaded.Player must not be used afterwards.
    if (onUpdated) onUpdated(std::move(loaded.Player));
    return true;
}

bool PrefsSaveConnector::BackupDue(const Player& player) const {
    // A player who has not entered a village yet has nothing worth a backup.
    if (player.CurrentLocationId.empty()) return false;
    if (!latestBackup) return true;
    // With a backup at 1000 in the same village, a save at 1299 adds none and one at 1300 does. A
    // change of village makes one due at once.
    return latestBackup->Village != player.CurrentLocationId ||
           player.LastSaveTimestamp - latestBackup->Time >= BackupPeriod;
}

bool PrefsSaveConnector::Save(const Player& player) {
    std::string text = EncodePlayer(player);
    // Tested before the store is touched, so its value in memory and its pending changes stay
    // those of the earlier save.
    if (text.size() > MaxPlayerBytes) {
        problem = SaveProblem{SaveProblemKind::PlayerTooLarge, prefs.File(),
                              "the player was not saved: " + TooLarge(text.size()) + "; the previous save was kept",
                              text.size()};
        Log::Error("The player was not saved to the " + SaveLocation(prefs) + ": " + TooLarge(text.size()) +
                   ". The previous save was kept.");
        return false;
    }
    std::optional<SaveBackup> backup;
    if (BackupDue(player)) {
        backup = BackupInfoOf(player);
        prefs.AddBackupToNextSave(*backup, text);
    }
    prefs.SetString(PlayerKey, text);
    if (prefs.Save()) {
        problem.reset();
        // Advanced only after the commit. After a failure the backup is still due, and the next
        // attempt replaces the queued one with newer text.
        if (backup) latestBackup = backup;
        return true;
    }
    problem = SaveProblem{KindOf(prefs.ProblemKind()), prefs.File(), prefs.Error()};
    Log::Error("The player was not saved to the " + SaveLocation(prefs) + ": " + prefs.Error());
    return false;
}

}  // namespace cv
