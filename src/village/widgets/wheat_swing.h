#pragma once
// Sways wheat (or any plant) about the view axis: at start a random offset in 0..duration,
// then every frame the rotation is amplitude * sin(2 pi (time + offset) / duration) degrees.
#include "engine/scene/component.h"

namespace cv {

class WheatSwing : public Component {
  public:
    float Amplitude() const { return amplitude; }
    void SetAmplitude(float degrees) { amplitude = degrees; }
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    float Offset() const { return offset; }

    float AngleAt(double time) const;

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    float offset = 0.0f;
    float amplitude = 5.0f;
    float duration = 5.0f;
};

}  // namespace cv
