/*
 * Turns the shovel timer into the bar's text, checking for a full stock before it works out a
 * countdown.
 */
#include "loot/loot_shovel_timer.h"

#include <cmath>
#include <cstdint>

#include "common/format.h"
#include "economy/game_data.h"
#include "economy/key_value_list_extensions.h"
#include "economy/player.h"
#include "economy/timer.h"
#include "economy/tools.h"

namespace cv {

std::optional<std::string> ShovelRefillText(const Player& player, const Balance& balance, const Timer* timer) {
    if (timer == nullptr || timer->Info == nullptr) return std::nullopt;
    const float max = KeyValueListExtensions::Get(balance.Globals, ResourceId::Shovel, "max", 10.0f, true);
    if (player.Wallet.Get(ResourceId::Shovel) >= max) return std::string("MAX");
    const double left = static_cast<double>(Tools::GetDuration(player, *timer, true)) - timer->Time;
    // Rounding up keeps a started second on show: 59.2 seconds left become 60 and read "01m 00s".
    // Minutes are not split into hours.
    const auto seconds = static_cast<std::int64_t>(std::ceil(left));
    return Format("<color=#5FFF00>+1</color>\n{0:D2}m {1:D2}s", seconds / 60, seconds % 60);
}

}  // namespace cv
