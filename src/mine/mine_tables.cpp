/*
 * Gives access to the shared mine tables, setting up how they are read from the asset file on
 * first use.
 */
#include "mine/mine_tables.h"

#include "economy/data/mine_resources_loader.h"
#include "engine/assets/assets.h"
#include "shell/data_singleton.h"

namespace cv {

const MineResourcesInfo* MineTables() {
    using Tables = DataSingleton<MineResourcesInfo>;
    // A loader that is already set is kept, so one installed before the first call takes
    // precedence over the file.
    if (!Tables::Loader) {
        Tables::Loader = [](const std::string&) -> std::shared_ptr<MineResourcesInfo> {
            const std::optional<std::string> text = Assets::ReadText(MineResourcesFileName);
            if (!text) return nullptr;
            MineResourcesLoadResult loaded = LoadMineResources(*text, MineResourcesFileName);
            return loaded.Ok() ? std::shared_ptr<MineResourcesInfo>(std::move(loaded.MineResources)) : nullptr;
        };
    }
    return Tables::Instance();
}

}  // namespace cv
