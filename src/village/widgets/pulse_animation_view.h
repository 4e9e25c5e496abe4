#pragma once
// Breathes an element's uniform scale between around sizes.x and sizes.y: every frame, when
// duration is above 0, the scale is sizes.x + (sizes.y - sizes.x) * sin(2 pi (real time -
// timeOffset) / duration).
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class PulseAnimationView : public Component {
  public:
    Vec2 Sizes() const { return sizes; }
    void SetSizes(Vec2 value) { sizes = value; }
    float Duration() const { return duration; }
    void SetDuration(float value) { duration = value; }
    float TimeOffset() const { return timeOffset; }
    void SetTimeOffset(float value) { timeOffset = value; }

    // The scale for a moment of real time.
    float ScaleAt(double realtime) const;

  protected:
    void Update(float dt) override;

  private:
    Vec2 sizes{1.0f, 1.0f};
    float duration = 1.0f;
    float timeOffset = 0.0f;
};

}  // namespace cv
