#pragma once
// The few things the rules reach outside the economy for: the running player (held by the
// save controller), the loaded game data and the analytics counters. The save controller, the
// start-up and the analytics bridge install themselves here; tests install their own.
#include <functional>
#include <string>

namespace cv {

class Player;
class Balance;

class GameContext {
public:
    using PlayerSource = std::function<Player*()>;
    using AnalyticsAdd = std::function<void(const std::string& name, int value)>;

    // The current player, or nullptr when no save is loaded.
    static Player* CurrentPlayer();
    static void SetPlayerSource(PlayerSource source);

    // The loaded game data, or nullptr before it is loaded. The timer completions read their
    // limits ("shovel/max", "pick/max") from its globals.
    static const Balance* CurrentBalance();
    static void SetBalance(const Balance* balance);

    // Raises an analytics counter ("m_lvls_upgraded"); without a bridge it only counts on the player.
    static void AnalyticsCounter(const std::string& name, int value);
    static void SetAnalytics(AnalyticsAdd add);

    // Back to no player, no game data and no analytics bridge.
    static void Reset();
};

}  // namespace cv
