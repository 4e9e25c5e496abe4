#pragma once
// This install's own identifier: a random UUID kept in the file "install_id" of the data
// folder, made on first use. The save controller uses it as the user id when the preference
// "player_guid" is blank.
#include <filesystem>
#include <string>

namespace cv {

constexpr const char* InstallIdFileName = "install_id";

// The id stored in folder/install_id; a new one is made (and stored) when the file is missing or
// does not hold an id. When it cannot be stored the id is still returned, with a warning logged,
// so the game can run; it then changes with the next start.
std::string InstallId(const std::filesystem::path& folder);

}  // namespace cv
