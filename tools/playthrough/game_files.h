#pragma once
// The data a playthrough needs from a data folder: the balance (required) and the mine's cell
// tables (optional: without them the bot never digs).
#include <memory>
#include <string>
#include <vector>

#include "economy/game_data.h"
#include "economy/mine_resources_info.h"

namespace cv::playthrough {

struct GameFiles {
    std::unique_ptr<cv::Balance> Balance;
    std::unique_ptr<MineResourcesInfo> Mine;
    std::vector<std::string> Errors;  // "file: path.to.field: message"; no balance when any
    std::vector<std::string> Warnings;
};

GameFiles LoadGameFiles(const std::string& dataDir);

}  // namespace cv::playthrough
