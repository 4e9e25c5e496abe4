#pragma once
// Export and import of the save in the browser, where there is no command line. The page
// (web/index.html) writes an imported file into the save folder and reloads; the game applies it
// at its next start, before the save is loaded, exactly as --import-save would. Export writes the
// file into the page's memory for the page to hand to the player as a download.
#include <filesystem>

namespace cv {

class Balance;

// The file the page leaves in the save folder for the next start to import.
inline constexpr const char* PendingImportName = "import-pending.json";

// When `folder` holds a pending import: imports it (keeping the current save as a backup),
// removes it whatever the outcome, and tells the page what happened. Nothing otherwise.
void ApplyPendingImport(const std::filesystem::path& folder, const Balance& balance);

}  // namespace cv
