#pragma once
// Reads the mine's cell tables (tools, bonuses, materials) from JSON text and checks that every
// draw of a new cell finds an entry. The text comes from the caller; this code never touches
// files. Tables with any error are not returned; warnings do not stop loading.
#include <memory>
#include <string_view>

#include "economy/data/data_diagnostics.h"
#include "economy/mine_resources_info.h"

namespace cv {

// The tables' file in the data folder.
inline constexpr const char* MineResourcesFileName = "mine.json";

struct MineResourcesLoadResult {
    std::unique_ptr<MineResourcesInfo> MineResources;  // null when there is any error
    cv::Diagnostics Diagnostics;

    bool Ok() const { return MineResources != nullptr; }
};

// fileName is only used to name the file in diagnostics ("data/mine.json").
MineResourcesLoadResult LoadMineResources(std::string_view jsonText, std::string_view fileName);

}  // namespace cv
