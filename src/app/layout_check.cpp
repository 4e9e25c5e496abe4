#include "app/layout_check.h"

#include <filesystem>
#include <string>

#include "engine/assets/icon_map.h"
#include "shell/data_files.h"
#include "shell/data_validation.h"
#include "village/layout/location_layout_files.h"

namespace cv {

void RegisterLocationLayoutCheck() {
    RegisterDataCheck("layouts", [](const std::string& dataDir, Diagnostics& out) {
        // Layouts are checked against the balance; a broken balance is reported by its own check.
        const BalanceLoadResult balance = LoadGameData(dataDir);
        if (!balance.Ok()) return;
        IconMap icons;
        std::string error;
        const bool haveIcons = icons.LoadFromFile(std::filesystem::path(dataDir) / IconMap::FileName, &error);
        CheckLocationLayoutFiles(dataDir, *balance.Balance, haveIcons ? &icons : nullptr, out);
    });
}

}  // namespace cv
