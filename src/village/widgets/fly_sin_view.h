#pragma once
// Bobs an element up and down: every frame value += frame time / period and the element's
// vertical local position becomes amplitude * sin(2 pi value) (its horizontal place unchanged).
// Put it on a child placed at 0 under the element's holder.
#include "engine/scene/component.h"

namespace cv {

class FlySinView : public Component {
  public:
    float Amplitude() const { return amplitude; }
    void SetAmplitude(float value) { amplitude = value; }
    float Period() const { return period; }
    void SetPeriod(float value) { period = value; }
    float Value() const { return value; }
    void SetValue(float v) { value = v; }

  protected:
    void Update(float dt) override;

  private:
    float amplitude = 10.0f;
    float period = 1.0f;
    float value = 0.0f;
};

}  // namespace cv
