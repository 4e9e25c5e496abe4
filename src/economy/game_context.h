#pragma once
// The few things the rules reach outside the economy for: the running player (held by the
// save controller), the game clock, the loaded game data and the analytics bridge. The save
// controller, the start-up and the analytics bridge install themselves here; tests install
// their own.
#include <cstdint>
#include <functional>
#include <string>

namespace cv {

class Player;
class Balance;

class GameContext {
public:
    using PlayerSource = std::function<Player*()>;
    using Clock = std::function<std::int64_t()>;
    using AnalyticsAdd = std::function<void(const std::string& name, int value)>;
    using AnalyticsFeature = std::function<void(const std::string& featureType, const std::string& featureName)>;

    // The current player, or nullptr when no save is loaded.
    static Player* CurrentPlayer();
    static void SetPlayerSource(PlayerSource source);

    // The game clock: whole seconds of the local date and time since 1970 (the save
    // controller's). 0 while no clock is installed.
    static std::int64_t GetTimestamp();
    static void SetClock(Clock clock);

    // The loaded game data, or nullptr before it is loaded. The timer completions read their
    // limits ("shovel/max", "pick/max") from its globals.
    static const Balance* CurrentBalance();
    static void SetBalance(const Balance* balance);

    // Raises an analytics counter ("m_lvls_upgraded"); without a bridge it only counts on the player.
    static void AnalyticsCounter(const std::string& name, int value);
    static void SetAnalytics(AnalyticsAdd add);
    // Sets an analytics property ("m_buildings"); nothing without a bridge.
    static void AnalyticsProperty(const std::string& name, int value);
    static void SetAnalyticsProperty(AnalyticsAdd set);
    // Reports an unlocked feature ("location", "village_2"); nothing without a bridge.
    static void FeatureUnlocked(const std::string& featureType, const std::string& featureName);
    static void SetFeatureUnlocked(AnalyticsFeature report);

    // Back to no player, no clock, no game data and no analytics bridge.
    static void Reset();
};

}  // namespace cv
