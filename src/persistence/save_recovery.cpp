/*
 * Replaces or wipes the stored player, after first putting aside what is there. RestoreBackup and
 * StartOver share one order: an unreadable player is copied to a file, a readable one is queued as
 * a backup, and only then is the store changed and saved. A copy that fails ends the operation
 * before that change. RecoveryResult starts as not Ok and turns Ok only after the final
 * prefs.Save() succeeds, so each early return reports a failure with its message.
 */
#include "persistence/save_recovery.h"

#include <fstream>
#include <system_error>

#include "common/compat/calendar.h"
#include "common/log.h"
#include "persistence/game_clock.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"

namespace cv {
namespace {

// The format has no colons, which Windows does not allow in file names, and names with the same
// stem sort by time.
std::string LocalMoment() {
    // The game clock is a local calendar reading already: no zone to apply.
    return FormatCivilTime(CivilFromSeconds(DeviceTimestamp()), "%Y%m%d-%H%M%S");
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they are flushed, so the state is tested afterwards. That
    // one test also covers a failed open, as the stream then stays in a failed state.
    out.flush();
    if (out) return true;
    error = "cannot write " + file.string();
    return false;
}

// Adds the stored player to the backups with the next save, when it can be read.
bool BackUpStoredPlayer(PrefsStore& prefs) {
    // std::get_if passes a null pointer through and gives null for another type, so both cases end
    // in the test below.
    const auto* text = std::get_if<std::string>(prefs.Find(PrefsSaveConnector::PlayerKey));
    if (text == nullptr || !PrefsSaveConnector::StoredPlayerReadable(prefs)) return false;
    PlayerDecodeResult stored = PrefsSaveConnector::GetPlayerFromSave(*text);
    // A player without a current location is a game not yet begun, and gets no backup.
    if (!stored.Ok() || stored.Player->CurrentLocationId.empty()) return false;
    prefs.AddBackupToNextSave(PrefsSaveConnector::BackupInfoOf(*stored.Player), *text);
    return true;
}

// An unreadable stored player is kept as a file first; false when it could not be kept.
bool KeepIfUnreadable(PrefsStore& prefs, RecoveryResult& result) {
    if (PrefsSaveConnector::StoredPlayerReadable(prefs)) return true;
    std::string error;
    result.KeptCopy = KeepStoredPlayerCopy(prefs, error);
    // The error text decides, not the path: an empty path with no error means there was nothing to
    // keep, and the caller may go on.
    if (!error.empty()) {
        result.Message = "the save that cannot be read could not be kept as a copy (" + error + "); nothing was changed";
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path FreeNameBeside(const std::filesystem::path& folder, const std::string& stem,
                                     const std::string& suffix) {
    const std::string base = stem + "-" + LocalMoment();
    std::error_code ec;
    std::filesystem::path candidate = folder / (base + suffix);
    // The first name has no counter; if it is taken, "-2" is tried, then "-3". The error_code
    // overload does not throw and gives false on an error, which ends the loop.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = folder / (base + "-" + std::to_string(n) + suffix);
    return candidate;
}

std::filesystem::path KeepStoredPlayerCopy(PrefsStore& prefs, std::string& error) {
    // Takes the raw value, since this must work for a player that does not decode.
    const std::optional<std::string> raw = prefs.RawValue(PrefsSaveConnector::PlayerKey);
    if (!raw) return {};
    const std::filesystem::path file = FreeNameBeside(prefs.File().parent_path(), "player-kept", ".txt");
    if (!WriteFile(file, *raw, error)) return {};
    Log::Info("The save that could not be read was kept as " + file.string());
    return file;
}

RecoveryResult RestoreBackup(PrefsStore& prefs, std::int64_t backupId) {
    RecoveryResult result;
    const std::optional<std::string> text = prefs.BackupText(backupId);
    if (!text) {
        result.Message = "there is no backup " + std::to_string(backupId);
        return result;
    }
    // The decoded player serves only as a check, made before anything is touched; the backup's own
    // text is what gets stored.
    if (PlayerDecodeResult check = PrefsSaveConnector::GetPlayerFromSave(*text); !check.Ok()) {
        result.Message = "backup " + std::to_string(backupId) + " cannot be read (" + check.Error + ")";
        return result;
    }
    if (!KeepIfUnreadable(prefs, result)) return result;
    // The result is ignored on purpose: having nothing worth backing up is no reason to stop. The
    // queued backup goes out with the same Save as the restored player.
    BackUpStoredPlayer(prefs);
    prefs.SetString(PrefsSaveConnector::PlayerKey, *text);
    if (!prefs.Save()) {
        result.Message = "the backup could not be written: " + prefs.Error();
        return result;
    }
    result.Ok = true;
    result.Message = "backup " + std::to_string(backupId) + " is the save now";
    Log::Info("Save: " + result.Message);
    return result;
}

RecoveryResult StartOver(PrefsStore& prefs) {
    RecoveryResult result;
    if (!prefs.IsOpen()) {
        // Not a database at all (or damaged beyond reading): the whole file goes aside, and a new
        // one is made in its place.
        const std::filesystem::path file = prefs.File();
        std::error_code ec;
        if (file.empty() || !std::filesystem::exists(file, ec)) {
            result.Message = "there is no preferences file to start over from";
            return result;
        }
        // The full file name is the stem, so "a.db" becomes "a.db.kept-" plus the time, in the
        // same folder.
        const std::filesystem::path aside = FreeNameBeside(file.parent_path(), file.filename().string() + ".kept", "");
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            result.Message = "the file " + file.string() + " could not be moved aside (" + ec.message() + ")";
            return result;
        }
        // These are the companion files SQLite finds by the database's name. Left in place they
        // could be taken for the new file's own; renamed with the same ending they still match the
        // one set aside.
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path from = file.string() + side;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + side, ec);
        }
        result.KeptCopy = aside;
        Log::Info("The preferences file that could not be read was moved aside to " + aside.string());
        // The old name is free now, so reopening can make a new file there.
        prefs.Reopen();
        if (!prefs.IsOpen()) {
            result.Message = "a new preferences file could not be made: " + prefs.Error();
            return result;
        }
    } else {
        if (!KeepIfUnreadable(prefs, result)) return result;
        BackUpStoredPlayer(prefs);
    }
    // Both ways meet here: by now the old data is set aside, copied or queued as a backup where
    // there was something to keep.
    prefs.DeleteAll();
    if (!prefs.Save()) {
        result.Message = "the stored data could not be deleted: " + prefs.Error();
        return result;
    }
    result.Ok = true;
    result.Message = "the stored data was deleted; a new game starts";
    Log::Info("Save: " + result.Message);
    return result;
}

}  // namespace cv
