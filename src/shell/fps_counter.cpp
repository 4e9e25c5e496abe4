#include "shell/fps_counter.h"

#include <cmath>

#include "common/format.h"

namespace cv {

void FpsCounter::AddFrame(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    if (!hasFrame) {
        // The first frame seeds the average, so the line does not climb from 0.
        average = seconds;
        hasFrame = true;
        return;
    }
    average = average * (1.0f - Weight) + seconds * Weight;
}

int FpsCounter::Fps() const {
    if (!hasFrame || average <= 0.0f) return 0;
    return static_cast<int>(std::ceil(1.0f / average));
}

std::string FpsCounter::Line() const {
    return Format("FPS: {0}", Fps());
}

}  // namespace cv
