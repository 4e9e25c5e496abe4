/*
 * Carries out one save transfer, an export or an import, and turns its result into an output line
 * and an exit code. Export wins when both file names are given; with neither, nothing is printed
 * and the code is 0.
 */
#include "app/save_transfer_flags.h"

#include "common/log.h"
#include "persistence/prefs_store.h"
#include "persistence/save_transfer.h"
#include "shell/data_files.h"

namespace cv {

int RunSaveTransfer(const std::optional<std::string>& exportFile, const std::optional<std::string>& importFile,
                    const std::string& dataDir, std::ostream& out, std::ostream& err) {
    // The store's own error lines would repeat what the one line below says.
    Log::SetEcho(false);
    PrefsStore& prefs = PrefsStore::Shared();
    TransferResult result;
    if (exportFile) {
        result = ExportSave(prefs, *exportFile);
    } else if (importFile) {
        // Loaded for an import only: ImportSave takes the Balance, ExportSave does not.
        const BalanceLoadResult gameData = LoadGameData(dataDir);
        if (!gameData.Ok()) {
            err << "cat-village: the game data has errors, so an imported save cannot be checked against it; "
                   "nothing was imported\n";
            return 2;
        }
        result = ImportSave(prefs, *importFile, *gameData.Balance);
    } else {
        return 0;
    }
    (result.Ok ? out : err) << "cat-village: " << result.Message << "\n";
    return result.Ok ? 0 : 1;
}

}  // namespace cv
