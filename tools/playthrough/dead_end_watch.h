#pragma once
// Watches for the three ways a playthrough can get stuck: no quest progress for a long time,
// a resource a quest's price needs that nothing produces, and a purse below zero that does not
// recover. Time is active play in one sitting and game time once the bot plays in sessions.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bot_options.h"
#include "economy/key_value_list.h"

namespace cv::playthrough {

class DeadEndWatch {
  public:
    explicit DeadEndWatch(const BotOptions& options) : options(options) {}

    // The clock the watch measures by, given as (active seconds, game seconds).
    void SetTime(double active, double wall, bool sessions);
    void OnProgress();
    double SinceProgress() const;
    bool Stalled() const;

    // A resource that a quest's price still lacks and that has no income; returns the seconds it
    // has been so once that passes the limit.
    std::optional<double> WithoutIncome(const std::vector<std::string>& resources);
    // Village resources below zero that have not risen for the limit; returns the first one.
    std::optional<std::string> StuckNegative(const ResourceList& purse);

    static std::string Duration(double seconds);

  private:
    double Now() const { return sessions ? wall : active; }
    double ResourceLimit() const {
        return sessions ? options.StuckResourceWallSeconds : options.StuckResourceActiveSeconds;
    }

    struct Negative {
        double Since = 0.0;
        float Value = 0.0f;
    };

    const BotOptions& options;
    double active = 0.0;
    double wall = 0.0;
    bool sessions = false;
    double progressActive = 0.0;
    double progressWall = 0.0;
    std::map<std::string, double> noIncomeSince;
    std::map<std::string, Negative> negative;
};

}  // namespace cv::playthrough
