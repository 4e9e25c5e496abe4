/*
 * Registers a "mine" data check that reads the mine resources file and adds the loader's
 * diagnostics to the run's list, using nothing else from the load result.
 */
#include "app/mine_check.h"

#include <optional>
#include <string>

#include "economy/data/mine_resources_loader.h"
#include "shell/data_files.h"
#include "shell/data_validation.h"

namespace cv {

void RegisterMineResourcesCheck() {
    RegisterDataCheck("mine", [](const std::string& dataDir, Diagnostics& out) {
        const std::optional<std::string> text = ReadDataFile(dataDir, MineResourcesFileName, out);
        if (!text) return;
        out.Append(LoadMineResources(*text, DataFilePath(dataDir, MineResourcesFileName)).Diagnostics);
    });
}

}  // namespace cv
