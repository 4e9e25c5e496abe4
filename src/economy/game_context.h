#pragma once
// The few things the rules reach outside the economy for: the running player (held by the
// save controller) and the analytics counters. The save controller and the analytics bridge
// install themselves here; tests install their own.
#include <functional>
#include <string>

namespace cv {

class Player;

class GameContext {
public:
    using PlayerSource = std::function<Player*()>;
    using AnalyticsAdd = std::function<void(const std::string& name, int value)>;

    // The current player, or nullptr when no save is loaded.
    static Player* CurrentPlayer();
    static void SetPlayerSource(PlayerSource source);

    // Raises an analytics counter ("m_lvls_upgraded"); without a bridge it only counts on the player.
    static void AnalyticsCounter(const std::string& name, int value);
    static void SetAnalytics(AnalyticsAdd add);

    // Back to no player and no analytics bridge.
    static void Reset();
};

}  // namespace cv
