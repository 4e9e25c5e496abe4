#pragma once
// The bot's game clock: simulated seconds since 1970, moved by frames and by absences. The
// rules read it in whole seconds, as they read the device clock.
#include <cmath>
#include <cstdint>

namespace cv::playthrough {

class SimClock {
  public:
    explicit SimClock(double start = 1'700'000'000.0) : seconds(start) {}

    double Seconds() const { return seconds; }
    std::int64_t Now() const { return static_cast<std::int64_t>(std::floor(seconds)); }
    void Advance(double delta) { seconds += delta; }

  private:
    double seconds;
};

}  // namespace cv::playthrough
