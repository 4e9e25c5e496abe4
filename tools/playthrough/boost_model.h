#pragma once
// The production boost as the boost window runs it: each watched video adds one step of boost
// time and sets the doubling multiplier; when every step is filled the gift of shovels can be
// taken. The village screen's part, the end time it records every quarter second, is here too.
#include <cstdint>

#include "economy/player.h"

namespace cv::playthrough {

class BoostModel {
  public:
    // `steps` is the number of step marks the window shows.
    explicit BoostModel(int steps = 4) : steps(steps) {}

    // Steps still ahead, as the window counts them (remaining hours rounded up).
    int ActivatedCount(const Player& player) const;
    // Watches one video if the window's button allows it, then takes the gift when it is there.
    // Returns whether a video was watched.
    bool WatchVideo(Player& player, std::int64_t now);
    // The village screen's quarter-second bookkeeping of the moment the boost ends.
    static void RecordTarget(Player& player, std::int64_t now);
    static bool IsRunning(const Player& player);

  private:
    int steps;
};

}  // namespace cv::playthrough
