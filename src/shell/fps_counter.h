#pragma once
// The developer overlay's frame rate: 1 over a running average of frame times (each new frame
// time weighs 0.1), rounded up, shown as "FPS: {0}".
#include <string>

namespace cv {

class FpsCounter {
  public:
    static constexpr float Weight = 0.1f;

    // Adds one frame time (seconds); non-positive or non-finite times are ignored.
    void AddFrame(float seconds);
    // 0 before the first frame.
    int Fps() const;
    float AverageFrameTime() const { return average; }
    std::string Line() const;

  private:
    float average = 0.0f;
    bool hasFrame = false;
};

}  // namespace cv
