#pragma once
// What a playthrough records: one entry per village level, the dead end if it met one, and a
// few totals.
#include <optional>
#include <string>
#include <vector>

#include "economy/key_value_list.h"

namespace cv::playthrough {

struct LevelRecord {
    std::string Village;
    int Level = 0;
    double StartActive = 0.0;  // seconds of active play before the level began
    double StartWall = 0.0;    // seconds of game time before the level began
    double ActiveSeconds = 0.0;
    double WallSeconds = 0.0;
    bool Completed = false;
    ResourceList IncomePerMinute;  // net income of the village resources when the level ended
    bool Boosted = false;          // the boost doubled that income
    float GoldPerDay = 0.0f;
    double LongestWait = 0.0;  // active seconds with nothing useful to do
    std::string LongestWaitWhat;
};

struct DeadEnd {
    std::string Kind;  // "stuck", "never completes", "price out of reach", "negative purse"
    std::string Village;
    int Level = 0;
    std::string Quest;  // the quest (or quests) it stopped at
    std::string Message;

    std::string ToString() const;
};

struct CastleRecord {
    int Visits = 0;
    float GoldCollected = 0.0f;
    float GoldSpent = 0.0f;
    std::vector<std::string> Purchases;  // in order
};

struct PlaythroughResult {
    std::vector<LevelRecord> Levels;
    std::optional<cv::playthrough::DeadEnd> Dead;
    bool ReachedEnd = false;
    double ActiveSeconds = 0.0;
    double WallSeconds = 0.0;
    int Sessions = 0;
    int BoostVideos = 0;
    int LootPlaces = 0;
    int PickHits = 0;
    CastleRecord Castle;
    float FinalGoldPerDay = 0.0f;
    std::vector<std::string> Notes;  // findings that are no dead end
};

}  // namespace cv::playthrough
