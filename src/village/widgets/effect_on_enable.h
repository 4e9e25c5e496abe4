#pragma once
// An entrance for an element each time it is shown: it jumps to fromPos (its local position;
// skipped when fromPos is (0, 0)) and moves back to where it was with `ease`, and its opacity
// jumps to fromAlpha (skipped when that is already the opacity) and fades back, both over
// `duration`. Add it after the element has been placed: where it is when shown is "home".
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/time/easing.h"

namespace cv {

class CanvasGroup;

class EffectOnEnable : public Component {
  public:
    Ease GetEase() const { return ease; }
    void SetEase(Ease value) { ease = value; }
    float Duration() const { return duration; }
    void SetDuration(float value) { duration = value; }
    Vec2 FromPos() const { return fromPos; }
    void SetFromPos(Vec2 value) { fromPos = value; }
    float FromAlpha() const { return fromAlpha; }
    void SetFromAlpha(float value) { fromAlpha = value; }

    // Plays the entrance now (showing the element plays it too).
    void Play();
    bool IsPlaying() const;
    Vec2 HomePosition() const { return homePos; }
    float HomeAlpha() const { return homeAlpha; }

  protected:
    void OnEnable() override;

  private:
    float CurrentAlpha() const;
    void SetAlpha(float value);

    Ease ease = Ease::OutBack;
    float duration = 0.5f;
    Vec2 fromPos{0.0f, 0.0f};
    float fromAlpha = 1.0f;
    Vec2 homePos;
    float homeAlpha = 1.0f;
    bool hasHome = false;
};

}  // namespace cv
