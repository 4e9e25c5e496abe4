/*
 * Loads the balance first and gives up if that fails, then reads the mine tables, whose problems
 * go to the warnings whatever their severity.
 */
#include "game_files.h"

#include "economy/data/mine_resources_loader.h"
#include "shell/data_files.h"

namespace cv::playthrough {

GameFiles LoadGameFiles(const std::string& dataDir) {
    GameFiles files;
    auto balance = LoadGameData(dataDir);
    for (const auto& item : balance.Diagnostics.Items) {
        (item.IsError() ? files.Errors : files.Warnings).push_back(item.ToString());
    }
    // Balance and Mine are both still null here, so callers must test Balance before playing.
    if (!balance.Ok()) return files;
    files.Balance = std::move(balance.Balance);

    Diagnostics mineDiagnostics;
    const auto text = ReadDataFile(dataDir, MineResourcesFileName, mineDiagnostics);
    // When the file cannot be read, Mine stays null and the reason is already in mineDiagnostics.
    if (text) {
        auto mine = LoadMineResources(*text, DataFilePath(dataDir, MineResourcesFileName));
        mineDiagnostics.Append(mine.Diagnostics);
        files.Mine = std::move(mine.MineResources);
    }
    // A mine without its tables is only a warning here: the bot can still play everything else.
    for (const auto& item : mineDiagnostics.Items) {
        files.Warnings.push_back(item.IsError() ? "warning: the bot will not dig: " + item.ToString()
                                                : item.ToString());
    }
    return files;
}

}  // namespace cv::playthrough
