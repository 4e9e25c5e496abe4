#pragma once
// A save as a file a player can keep or move: the stored player inside an envelope naming the
// format and its version,
//   {"format":"cat-village-save","version":1,"exported":"2024-05-01 10:00:00","player":{...}}
// Importing checks that the file decodes, fits the game data and is not from a newer version,
// and keeps the current save (as a backup, or as a file when it cannot be read) before storing it.
#include <filesystem>
#include <string>
#include <vector>

namespace cv {

class Balance;
class Player;
class PrefsStore;

inline constexpr const char* SaveFileFormat = "cat-village-save";
// The version of the player's stored form this game writes and reads.
inline constexpr int SaveFileVersion = 1;

struct TransferResult {
    bool Ok = false;
    std::string Message;  // one sentence for the person at the command line
};

TransferResult ExportSave(PrefsStore& prefs, const std::filesystem::path& file);
TransferResult ImportSave(PrefsStore& prefs, const std::filesystem::path& file, const Balance& balance);

// What in the player the game data does not know, one line each ("Locations[1].Id: no location
// \"village_9\""); empty when it fits.
std::vector<std::string> GameDataMismatches(const Player& player, const Balance& balance);

}  // namespace cv
