#pragma once
// The folder that holds this install's own files (preferences, install id, analytics log):
// $CAT_VILLAGE_DATA_DIR when set, else $XDG_DATA_HOME/cat-village, else
// ~/.local/share/cat-village.
#include <filesystem>
#include <string>

namespace cv {

// Empty when no home folder can be found and neither variable is set.
std::filesystem::path DataDirectory();

// Creates the folder and its parents when missing. False with a message naming the folder when
// it cannot be made (or the name is taken by a file).
bool EnsureDirectory(const std::filesystem::path& folder, std::string& error);

}  // namespace cv
