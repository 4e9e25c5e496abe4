#pragma once
// Income of a village per minute, asked from its buildings' own offline rule (the one the away
// earnings use) for one minute against what the village holds, in slot order.
#include "economy/game_data.h"
#include "economy/player.h"

namespace cv::playthrough {

// Net amounts per minute (negative: eaten or used up). The castle throne is left out: asking it
// would collect its gold.
ResourceList IncomePerMinute(const Balance& balance, const Location& location);

// The gold the castle earns per day: its throne plus every completed village.
float GoldPerDay(const Balance& balance, Player& player);

}  // namespace cv::playthrough
