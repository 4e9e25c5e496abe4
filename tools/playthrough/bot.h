#pragma once
// The headless player: a new player with its starting purse, the game data and a simulated
// clock, driven through the game's own rules at the screen's cadence from the first village to
// beyond the last, deciding every few seconds what a sensible, slightly casual player would do.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boost_model.h"
#include "bot_options.h"
#include "dead_end_watch.h"
#include "economy/game_data.h"
#include "economy/location_controller.h"
#include "economy/mine_resources_info.h"
#include "economy/player.h"
#include "economy/quests_controller.h"
#include "economy/random_source.h"
#include "economy/timer_controller.h"
#include "loot_model.h"
#include "mine_model.h"
#include "pacing_log.h"
#include "quest_plan.h"
#include "sim_clock.h"
#include "tutorial_model.h"

namespace cv::playthrough {

class Bot {
  public:
    // The mine tables may be missing: the bot then never digs.
    Bot(std::unique_ptr<Balance> balance, std::unique_ptr<MineResourcesInfo> mine, BotOptions options);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Plays until the end (or a dead end) and returns what it recorded. Runs once.
    PlaythroughResult Run();

    const Player& CurrentPlayer() const { return *player; }

  private:
    // The screen of the current location, as the village screen builds and tears it down.
    void EnterScreen();
    void LeaveScreen();
    void ReloadScreen();
    void OnAway(const ResourceList& resources, std::int64_t delta);
    void ClaimAway(ResourceList resources);
    void Frame();
    void RunFrames(double seconds);
    // Time on another screen (mine, loot): the timers run, the village works offline.
    void PassOffScreen(double seconds);

    void Decide();
    bool PlayTutorial();
    bool CollectQuests();
    bool LevelUpOrMoveOn();
    bool SpendOnGoals(std::vector<Goal>& goals, ResourceList& reserve, std::set<std::string>& lacking,
                      std::string& waitingFor);
    bool SpendOnProduction(const ResourceList& reserve, const std::set<std::string>& wanted);
    bool AssignWorkers(const std::vector<Goal>& goals, const std::set<std::string>& wanted);
    bool Trips(const std::vector<Goal>& goals, const std::set<std::string>& wanted);
    bool MineTrip(int maxHits, bool withSpecialTools);
    // Resources the bot earns by playing rather than by producing: gems in the mine, gold in the
    // castle, shovels and picks from their timers.
    bool EarnedByPlaying(const std::string& resource) const;
    bool LootTrip(int maxPlaces);
    void VisitCastle();
    bool SpendInCastle();
    bool MaybeWatchBoost(double chance);

    bool InSessions() const { return sessions; }
    void StartSession();
    void TakeBreak();

    void BeginLevel();
    void EndLevel(bool completed);
    void NoteWait(bool useful, const std::string& waitingFor);
    // Ends the current wait at `until` (a useful decision ends it when it starts, not after its
    // trips) and starts the next one now.
    void FlushWait(double until);
    void FlushWait() { FlushWait(active); }
    void CheckDeadEnds(const std::vector<Goal>& goals);
    void Fail(const std::string& kind, const std::string& quest, const std::string& message);
    int CountQuestProgress() const;
    std::string OpenQuestsText(const std::vector<Goal>& goals) const;

    double Active() const { return active; }
    double Wall() const { return clock.Seconds() - startSeconds; }
    Location* Current() { return player->CurrentLocation(); }
    const LocationInfo* CurrentInfo() const;

    std::unique_ptr<Balance> balance;
    std::unique_ptr<MineResourcesInfo> mineInfo;
    BotOptions options;
    SimClock clock;
    double startSeconds = 0.0;
    SeededRandom random;
    std::unique_ptr<Player> player;
    TimerController* timers = nullptr;
    std::unique_ptr<LocationController> controller;
    std::unique_ptr<QuestsController> quests;
    std::optional<std::pair<ResourceList, std::int64_t>> pendingAway;
    TutorialModel tutorial;
    std::set<std::string> tutorialRestarts;  // tutorial steps the bot restarted the game to leave
    BoostModel boost;
    std::optional<MineModel> mine;
    std::optional<LootModel> loot;
    DeadEndWatch watch;

    PlaythroughResult result;
    bool ran = false;
    bool finished = false;
    double active = 0.0;
    double lastDecision = -1e9;
    double decisionStart = 0.0;
    double lastBoostTry = 0.0;
    double lastCastleVisit = -1e9;
    bool sessions = false;
    double sessionEnd = 0.0;
    double endPhaseUntil = 0.0;
    double idleSince = 0.0;
    std::string waitReason;
    int lastProgressCount = 0;
    ResourceList income;  // per minute, refreshed every decision
};

}  // namespace cv::playthrough
