#pragma once
// Why the save could not be loaded or written, in terms the start-up and the in-game notice can
// turn into a true sentence and the ways out that fit it.
#include <cstdint>
#include <filesystem>
#include <string>

namespace cv {

enum class SaveProblemKind {
    NoDataFolder,       // no folder is known to keep the save in; nothing was ever saved
    FolderUnavailable,  // the save's folder cannot be made or written; no save is in it
    ReadOnly,           // the save reads fine but cannot be written
    Locked,             // another program (a second copy of the game) holds the save
    StoreUnreadable,    // the preferences file is not a database, or is damaged
    PlayerUnreadable,   // the file is fine, the stored player cannot be used
    PlayerTooLarge,     // the stored player is far larger than any real save
    DiskFull,
    Other,
};

struct SaveProblem {
    SaveProblemKind Kind = SaveProblemKind::Other;
    std::filesystem::path File;  // the preferences file; empty without a data folder
    std::string Detail;          // the technical reason, as the log has it
    std::uintmax_t Bytes = 0;    // PlayerTooLarge: the stored size
};

}  // namespace cv
