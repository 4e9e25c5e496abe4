#pragma once
// --export-save FILE and --import-save FILE: the save as a file, from the command line, with the
// game closed. Each prints one line saying what was done (or why not) and gives the exit code.
#include <optional>
#include <ostream>
#include <string>

namespace cv {

// 0 when done; 1 when the file was refused or could not be written (nothing was changed); 2
// when the game data in `dataDir`, needed to check an import, has errors.
int RunSaveTransfer(const std::optional<std::string>& exportFile, const std::optional<std::string>& importFile,
                    const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace cv
