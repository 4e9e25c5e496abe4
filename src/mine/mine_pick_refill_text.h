#pragma once
// The pick bar's countdown on the mine screen: "MAX" with a full stock of picks, otherwise the
// time to the next pick as a green "+1" over minutes and seconds.
#include <optional>
#include <string>

namespace cv {

class Balance;
class Player;
struct Timer;

// None when there is no timer or it has no game-data record.
std::optional<std::string> PickRefillText(const Player& player, const Balance& balance, const Timer* timer);

}  // namespace cv
