#pragma once
// Reads the game's balance (villages, buildings, quests, timers, globals) from JSON text. The
// text comes from the caller; this code never touches files. A balance with any error is not
// returned: the game must not start on broken data. Warnings do not stop loading.
#include <memory>
#include <string_view>

#include "economy/data/data_diagnostics.h"
#include "economy/game_data.h"

namespace cv {

struct BalanceLoadResult {
    std::unique_ptr<cv::Balance> Balance;  // null when there is any error
    cv::Diagnostics Diagnostics;

    bool Ok() const { return Balance != nullptr; }
};

// fileName is only used to name the file in diagnostics ("data/balance.json").
BalanceLoadResult LoadBalance(std::string_view jsonText, std::string_view fileName);

}  // namespace cv
