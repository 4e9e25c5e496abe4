#pragma once
// The ways out of a save that cannot be loaded, each taken only on the player's word: restore a
// backup, or start over. Neither loses what was stored: a stored player that cannot be read is
// first kept as a file beside the save, a readable one is first added to the backups, and a
// preferences file that is not a database at all is moved aside whole.
#include <cstdint>
#include <filesystem>
#include <string>

namespace cv {

class PrefsStore;

struct RecoveryResult {
    bool Ok = false;
    std::string Message;              // for the log: what was done, or why not
    std::filesystem::path KeptCopy;   // where an unreadable save was kept, when one was
};

// Replaces the stored player with the copy in backup `backupId` (which must decode).
RecoveryResult RestoreBackup(PrefsStore& prefs, std::int64_t backupId);

// Deletes every preference (the save, the language choice, the cloud user id) so that the next
// load starts a new game. The backups stay.
RecoveryResult StartOver(PrefsStore& prefs);

// Keeps the raw stored player as a file beside the preferences file ("player-kept-<time>.txt");
// the path written, or empty when there was nothing to keep or it could not be written (`error`).
std::filesystem::path KeepStoredPlayerCopy(PrefsStore& prefs, std::string& error);

// The name a file moved aside or kept gets: `stem` + "-" + the local date and time + `suffix`,
// with a counter when that name is taken.
std::filesystem::path FreeNameBeside(const std::filesystem::path& folder, const std::string& stem,
                                     const std::string& suffix);

}  // namespace cv
