/*
 * Keeps one process-wide set of hooks through which the rules reach the player, the clock, the
 * balance and analytics. Hooks are looked up at each call, so a newly installed one works from the
 * next call on. Where none is installed, the answer is null or 0, or the call does nothing, except
 * that counters go to the player's statistics.
 */
#include "economy/game_context.h"

#include "economy/player.h"

namespace cv {

namespace {
struct ContextState {
    GameContext::PlayerSource playerSource;
    GameContext::Clock clock;
    GameContext::AnalyticsAdd analytics;
    GameContext::AnalyticsAdd analyticsProperty;
    GameContext::AnalyticsFeature featureUnlocked;
    // Borrowed: whoever set it must clear or replace it before freeing the balance.
    const Balance* balance = nullptr;
};

ContextState& State() {
    static ContextState state;
    return state;
}
}  // namespace

Player* GameContext::CurrentPlayer() {
    const auto& source = State().playerSource;
    // Calling an empty std::function throws, hence the test before the call.
    return source ? source() : nullptr;
}

void GameContext::SetPlayerSource(PlayerSource source) { State().playerSource = std::move(source); }

std::int64_t GameContext::GetTimestamp() {
    const auto& clock = State().clock;
    return clock ? clock() : 0;
}

void GameContext::SetClock(Clock clock) { State().clock = std::move(clock); }

const Balance* GameContext::CurrentBalance() { return State().balance; }

void GameContext::SetBalance(const Balance* balance) { State().balance = balance; }

void GameContext::AnalyticsCounter(const std::string& name, int value) {
    // The bridge keeps its counters as player statistics itself.
    if (const auto& analytics = State().analytics) {
        analytics(name, value);
        return;
    }
    // Reached only without a bridge; doing both would count the value twice.
    if (Player* player = CurrentPlayer()) player->Stat(name, static_cast<float>(value));
}

void GameContext::SetAnalytics(AnalyticsAdd add) { State().analytics = std::move(add); }

void GameContext::AnalyticsProperty(const std::string& name, int value) {
    if (const auto& set = State().analyticsProperty) set(name, value);
}

void GameContext::SetAnalyticsProperty(AnalyticsAdd set) { State().analyticsProperty = std::move(set); }

void GameContext::FeatureUnlocked(const std::string& featureType, const std::string& featureName) {
    if (const auto& report = State().featureUnlocked) report(featureType, featureName);
}

void GameContext::SetFeatureUnlocked(AnalyticsFeature report) { State().featureUnlocked = std::move(report); }

void GameContext::Reset() { State() = ContextState{}; }

}  // namespace cv
