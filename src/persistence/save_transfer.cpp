/*
 * Moves a save between the preferences store and a standalone JSON file. ExportSave decodes the
 * stored player and wraps it in an envelope with format, version and export time; ImportSave
 * checks such an envelope step by step, compares its player with the game data, and only then
 * replaces the stored one. Failures come back as a TransferResult with a message made by Refused.
 * The import leaves the store alone until the incoming player has passed each check, and sets the
 * current save aside before the new one takes its place.
 */
#include "persistence/save_transfer.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "common/compat/calendar.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "persistence/game_clock.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/save_recovery.h"

namespace cv {
namespace {

// Room for the envelope around the largest player the game reads.
constexpr std::uintmax_t MaxFileBytes = PrefsSaveConnector::MaxPlayerBytes + (std::uintmax_t{64} << 10);

TransferResult Refused(std::string message) {
    return TransferResult{false, std::move(message)};
}

std::string DateTimeText(std::int64_t stamp) {
    // The game clock is a local calendar reading already: no zone to apply.
    return FormatCivilTime(CivilFromSeconds(stamp), "%Y-%m-%d %H:%M:%S");
}

// A current location that is not among the player's villages is shown as level 0 instead of being
// dereferenced.
std::string Describe(const Player& player) {
    if (player.CurrentLocationId.empty()) return "a new game";
    const Location* village = player.GetLocation(player.CurrentLocationId);
    return player.CurrentLocationId + ", level " + std::to_string(village ? village->Level : 0);
}

}  // namespace

// Collects each mismatch instead of stopping at the first, with its path, such as
// Locations[2].Slots[0].Id; an empty result means the player fits. Nothing is changed. Indexes
// count from 0 and include null entries, so they match positions in the player's own lists.
std::vector<std::string> GameDataMismatches(const Player& player, const Balance& balance) {
    std::vector<std::string> problems;
    const auto quoted = [](const std::string& id) { return "\"" + id + "\""; };
    // An empty id passes, since a new game has no current location yet.
    if (!player.CurrentLocationId.empty() && balance.FindLocation(player.CurrentLocationId) == nullptr)
        problems.push_back("CurrentLocationId: no location " + quoted(player.CurrentLocationId) + " in the game data");
    for (std::size_t l = 0; l < player.Locations.size(); ++l) {
        const Location* location = player.Locations[l].get();
        if (location == nullptr) continue;
        const std::string at = "Locations[" + std::to_string(l) + "]";
        const LocationInfo* info = balance.FindLocation(location->Id);
        if (info == nullptr) {
            problems.push_back(at + ".Id: no location " + quoted(location->Id) + " in the game data");
            // Without game data for the location there is no slot list to compare with, so its
            // slots would only add misleading lines.
            continue;
        }
        for (std::size_t s = 0; s < location->Slots.size(); ++s) {
            const LocationSlot* slot = location->Slots[s].get();
            if (slot == nullptr) continue;
            const std::string slotAt = at + ".Slots[" + std::to_string(s) + "]";
            bool known = false;
            for (const auto& slotInfo : info->Slots) known = known || slotInfo.Id == slot->Id;
            if (!known) {
                problems.push_back(slotAt + ".Id: " + location->Id + " has no slot " + quoted(slot->Id));
                continue;
            }
            // A slot with no building, or one with an empty id, is accepted; only a named building
            // has to exist.
            if (slot->Building && !slot->Building->id.empty() && balance.FindBuilding(slot->Building->id) == nullptr)
                problems.push_back(slotAt + ".Building.id: no building " + quoted(slot->Building->id) + " in the game data");
        }
    }
    return problems;
}

TransferResult ExportSave(PrefsStore& prefs, const std::filesystem::path& file) {
    if (!prefs.IsOpen()) return Refused("the save cannot be read: " + prefs.Error());
    // Asked before the lookup, so an entry the store could not read is refused with its reason and
    // not reported as a missing save.
    if (const std::string* why = prefs.UnreadableReason(PrefsSaveConnector::PlayerKey))
        return Refused("the save in " + prefs.File().string() + " cannot be read (" + *why + "); nothing was exported");
    const auto* text = std::get_if<std::string>(prefs.Find(PrefsSaveConnector::PlayerKey));
    if (text == nullptr) return Refused("there is no save in " + prefs.File().string() + " to export");
    // Decoded before any file is made, so an export never carries a player that this game could
    // not read back from its own store.
    PlayerDecodeResult stored = PrefsSaveConnector::GetPlayerFromSave(*text);
    if (!stored.Ok())
        return Refused("the save in " + prefs.File().string() + " cannot be read (" + stored.Error + "); nothing was exported");

    // ordered_json keeps insertion order, so format and version stand at the front of the file.
    nlohmann::ordered_json envelope;
    envelope["format"] = SaveFileFormat;
    envelope["version"] = SaveFileVersion;
    envelope["exported"] = DateTimeText(DeviceTimestamp());
    envelope["player"] = PlayerToJson(*stored.Player);
    // An indent of -1 puts everything on one line. The replace handler writes invalid UTF-8 as the
    // replacement character, where the default would throw.
    const std::string bytes =
        envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    // Written beside the target and renamed over it, so a failure never leaves half a file.
    std::error_code ec;
    // In the same folder as the target, so the rename stays within one file system.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The enclosing block closes the stream before the rename, so the file is complete when it
        // takes the target's name.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(partial, ec);
            return Refused("cannot write " + file.string());
        }
    }
    // An existing target is replaced here; until this point its old content is untouched.
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return Refused("cannot write " + file.string() + " (" + ec.message() + ")");
    }
    return TransferResult{true, "exported the save (" + Describe(*stored.Player) + ") to " + file.string()};
}

TransferResult ImportSave(PrefsStore& prefs, const std::filesystem::path& file, const Balance& balance) {
    std::error_code ec;
    // The size is checked before reading, so an enormous file is not pulled into memory. Shifting
    // by 20 turns bytes into whole mebibytes for the message: 73400320 becomes 70.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Refused("cannot read " + file.string() + " (" + ec.message() + ")");
    if (size > MaxFileBytes)
        return Refused(file.string() + " is far larger than any save (" + std::to_string(size >> 20) + " MB); nothing was imported");
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof()) return Refused("cannot read " + file.string());

    // With exceptions turned off, bad JSON comes back as a discarded value. An empty file ends
    // there too.
    const nlohmann::ordered_json envelope = nlohmann::ordered_json::parse(buffer.str(), nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object())
        return Refused(file.string() + " is not a save file (it is not JSON); nothing was imported");
    // Checked before the version, so that some other program's JSON is called a foreign file and
    // not one of a wrong version.
    const auto format = envelope.find("format");
    if (format == envelope.end() || !format->is_string() || format->get<std::string>() != SaveFileFormat)
        return Refused(file.string() + " is not a Cat Village save file (no \"format\": \"" + SaveFileFormat +
                       "\"); nothing was imported");
    const auto version = envelope.find("version");
    // Only a JSON integer of at least 1 counts; 1.5 or "1" in quotes is refused. Versions from 1
    // up to SaveFileVersion go on to the player.
    if (version == envelope.end() || !version->is_number_integer() || version->get<long long>() < 1)
        return Refused(file.string() + " has no save format version; nothing was imported");
    if (version->get<long long>() > SaveFileVersion)
        return Refused(file.string() + " was made by a newer version of the game (save format " +
                       std::to_string(version->get<long long>()) + "; this game reads up to " +
                       std::to_string(SaveFileVersion) + "); nothing was imported");
    const auto playerJson = envelope.find("player");
    if (playerJson == envelope.end() || !playerJson->is_object())
        return Refused(file.string() + " holds no player; nothing was imported");
    PlayerDecodeResult imported = PlayerFromJson(*playerJson);
    if (!imported.Ok()) return Refused("the player in " + file.string() + " cannot be read (" + imported.Error + "); nothing was imported");
    // A player can decode well and still name places or buildings this game does not have, so the
    // names are compared before it is accepted.
    const std::vector<std::string> mismatches = GameDataMismatches(*imported.Player, balance);
    if (!mismatches.empty()) {
        std::string lines;
        for (const std::string& line : mismatches) lines += "\n  " + line;
        return Refused("the player in " + file.string() + " does not fit this game's data; nothing was imported:" + lines);
    }
    // What gets stored is the game's own encoding of the decoded player, not the file's bytes. The
    // file limit leaves 64 KiB extra for the envelope and the encoded length may differ, so the
    // size is measured again against the player limit.
    const std::string text = EncodePlayer(*imported.Player);
    if (text.size() > PrefsSaveConnector::MaxPlayerBytes)
        return Refused("the player in " + file.string() + " is far larger than any real save; nothing was imported");

    // The store is looked at only now, so a bad file is reported as such whatever state the store
    // is in. Read-only is caught here, before any copy of the current save is made.
    if (!prefs.IsOpen()) return Refused("the current save cannot be opened: " + prefs.Error());
    if (prefs.IsReadOnly()) return Refused("the current save cannot be written: " + prefs.Error());
    // The current save is kept before it is replaced: as a backup when it reads, as a file when not.
    std::string kept;
    // Points at a value the store holds, so it is used before SetString replaces that value.
    const auto* current = std::get_if<std::string>(prefs.Find(PrefsSaveConnector::PlayerKey));
    if (PrefsSaveConnector::StoredPlayerReadable(prefs)) {
        // The readable test can also pass with no player stored; then there is nothing to back up
        // and the final message ends without a note.
        if (current != nullptr) {
            PlayerDecodeResult old = PrefsSaveConnector::GetPlayerFromSave(*current);
            prefs.AddBackupToNextSave(PrefsSaveConnector::BackupInfoOf(*old.Player), *current);
            kept = " The previous save (" + Describe(*old.Player) + ") is kept as a backup.";
        }
    } else {
        std::string error;
        const std::filesystem::path copy = KeepStoredPlayerCopy(prefs, error);
        // An empty path alone is no failure, as there may be no raw value to keep; only an error
        // text stops the import.
        if (!error.empty()) return Refused("the current save could not be kept (" + error + "); nothing was imported");
        if (!copy.empty()) kept = " The previous save, which could not be read, is kept as " + copy.string() + ".";
    }
    // The new player and any queued backup go out with the one Save below. Success is reported
    // only after it, together with where the previous save went.
    prefs.SetString(PrefsSaveConnector::PlayerKey, text);
    if (!prefs.Save()) return Refused("the save could not be written: " + prefs.Error());
    return TransferResult{true, "imported the save (" + Describe(*imported.Player) + ") from " + file.string() + "." + kept};
}

}  // namespace cv
