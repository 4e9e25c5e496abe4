#pragma once
// Small game data sets written out in JSON for the bot's tests, and a world that enters one of
// their villages through the game's own location controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/log.h"
#include "economy/data/balance_loader.h"
#include "economy/game_context.h"
#include "economy/location_controller.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "playthrough/bot.h"

namespace cv::playthrough::testing {

inline std::unique_ptr<Balance> LoadToy(std::string_view json) {
    Log::SetEcho(false);
    auto loaded = LoadBalance(json, "toy.json");
    for (const auto& item : loaded.Diagnostics.Items) {
        if (item.IsError()) ADD_FAILURE() << item.ToString();
    }
    return std::move(loaded.Balance);
}

// One village "toy_1": a sawmill on "mill_1" (2 wood every 5 s, one worker needed; rank 2 from
// village level 1 for 40 wood and 20 s) and a house on "home_1" holding two workers. The house
// record's name decides whether its cats eat: "house_1_1" does not, any other does.
inline std::string ToyGame(const std::string& quests, const std::string& moreSlots = "",
                           const std::string& moreBuildings = "", const std::string& houseRecord = "house_1_1",
                           const std::string& timers = "") {
    return R"({
  "Globals": { "offline/max": 3600 },
  "Locations": [ { "Id": "toy_1", "Resources": { "wood": 10 }, "Slots": [
      { "Id": "mill_1", "BuildingInfo": "mill_1_1" },
      { "Id": "home_1", "BuildingInfo": ")" +
           houseRecord + R"(", "Rank": 1 })" + moreSlots + R"( ] } ],
  "Castle": { "Id": "castle", "Slots": [ { "Id": "castleThrone", "BuildingInfo": "castle_throne_1" } ] },
  "Buildings": {
    "castle_throne_1": { "LogicId": "CastleThroneLogic", "Variables": { "gold_production": 24 },
      "Ranks": [ { "Rank": 1, "Price": { "gold": 50 } } ] },
    "mill_1_1": { "LogicId": "ResourceBuildingLogic", "WorkerRequired": 1,
      "Variables": { "resource": "wood", "production": 2, "duration": 5 },
      "Ranks": [ { "Rank": 1, "Price": { "wood": 10 }, "MaxWorkers": 2 },
                 { "Rank": 2, "Price": { "wood": 40, "time": 20 }, "MaxWorkers": 2, "LocationLevel": 1,
                   "Variables": ["production"], "Values": [4] } ] },
    ")" + houseRecord +
           R"(": { "LogicId": "HouseBuildingLogic", "Variables": { "resource": "wheat", "workers": 2 },
      "Ranks": [ { "Rank": 1 } ] })" +
           moreBuildings + R"(
  },
  "Quests": [ )" +
           quests + R"( ],
  "Timers": [ )" +
           timers + R"( ]
})";
}

// Short limits so that a dead end shows within minutes of simulated play.
inline BotOptions QuickOptions() {
    BotOptions options;
    options.AfterEndSeconds = 60.0;
    options.SessionsFromVillage = 99;
    options.StallActiveSeconds = 1800.0;
    options.StuckResourceActiveSeconds = 600.0;
    return options;
}

// The rules reach the player, the clock and the data through GameContext: this installs a
// fresh player, a clock the test moves and the data, and enters the first village.
class ToyWorld {
  public:
    explicit ToyWorld(std::string_view json) : balance(LoadToy(json)) {
        Log::SetEcho(false);
        GameContext::Reset();
        TimerController::ResetInstance();
        GameContext::SetPlayerSource([this] { return &player; });
        GameContext::SetClock([this] { return now; });
        GameContext::SetBalance(balance.get());
        if (!balance) return;
        player.CurrentLocationId = balance->Locations.front()->Id;
        controller = std::make_unique<LocationController>(*balance, player.CurrentLocationId,
                                                          [](const ResourceList&, std::int64_t) {});
    }
    ~ToyWorld() {
        if (controller) controller->OnDestroy();
        controller.reset();
        TimerController::ResetInstance();
        GameContext::Reset();
        if (balance) {
            for (const auto& building : balance->Buildings) building->Logic.reset();
        }
    }
    ToyWorld(const ToyWorld&) = delete;
    ToyWorld& operator=(const ToyWorld&) = delete;

    Location& Village() { return *player.CurrentLocation(); }
    const LocationInfo& VillageInfo() { return *balance->FindLocation(player.CurrentLocationId); }
    Building& BuildingOn(const std::string& slot) { return *Village().GetSlot(slot)->Building; }

    std::int64_t now = 1'700'000'000;
    Player player;
    std::unique_ptr<Balance> balance;
    std::unique_ptr<LocationController> controller;
};

}  // namespace cv::playthrough::testing
