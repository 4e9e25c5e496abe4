#include "economy/game_context.h"

#include "economy/player.h"

namespace cv {

namespace {
struct ContextState {
    GameContext::PlayerSource playerSource;
    GameContext::AnalyticsAdd analytics;
    const Balance* balance = nullptr;
};

ContextState& State() {
    static ContextState state;
    return state;
}
}  // namespace

Player* GameContext::CurrentPlayer() {
    const auto& source = State().playerSource;
    return source ? source() : nullptr;
}

void GameContext::SetPlayerSource(PlayerSource source) { State().playerSource = std::move(source); }

const Balance* GameContext::CurrentBalance() { return State().balance; }

void GameContext::SetBalance(const Balance* balance) { State().balance = balance; }

void GameContext::AnalyticsCounter(const std::string& name, int value) {
    // The bridge keeps its counters as player statistics itself.
    if (const auto& analytics = State().analytics) {
        analytics(name, value);
        return;
    }
    if (Player* player = CurrentPlayer()) player->Stat(name, static_cast<float>(value));
}

void GameContext::SetAnalytics(AnalyticsAdd add) { State().analytics = std::move(add); }

void GameContext::Reset() { State() = ContextState{}; }

}  // namespace cv
