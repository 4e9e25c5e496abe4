#pragma once
// The shovel bar's countdown on the expedition screen: "MAX" when the wallet holds a full
// stock, otherwise the time to the next shovel as "+1" over minutes and seconds.
#include <optional>
#include <string>

namespace cv {

class Balance;
class Player;
struct Timer;

// None when there is no timer or it has no game-data record.
std::optional<std::string> ShovelRefillText(const Player& player, const Balance& balance, const Timer* timer);

}  // namespace cv
