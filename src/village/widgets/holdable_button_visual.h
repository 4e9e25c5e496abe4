#pragma once
// How a HoldableButton looks: its face (foreground) and base (background) take the normal or
// the disabled colour, its content fades to half when disabled, and while pressed the face
// hides and the content sinks by pressedYOffset onto the base.
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class CanvasGroup;
class Graphic;
class RectTransform;

class HoldableButtonVisual : public Component {
  public:
    static constexpr Color DefaultNormalColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Color DefaultDisabledColor{0.5f, 0.5f, 0.5f, 1.0f};

    void SetInteractable(bool value);
    void SetPressed(bool pressed);
    void SetNormalColor(Color value);
    void SetDisabledColor(Color value);

    bool IsInteractable() const { return isInteractable; }
    bool IsPressed() const { return isPressed; }
    Color NormalColor() const { return normalColor; }
    Color DisabledColor() const { return disabledColor; }
    float PressedYOffset() const { return pressedYOffset; }
    void SetPressedYOffset(float value) { pressedYOffset = value; }

    // Wiring (scene builders).
    void SetParts(Graphic* background, Graphic* foreground, RectTransform* content,
                  CanvasGroup* contentGroup);
    Graphic* Background() const { return background; }
    Graphic* Foreground() const { return foreground; }
    RectTransform* Content() const { return content; }
    CanvasGroup* ContentGroup() const { return contentCanvasGroup; }

  private:
    void ApplyColors();

    Color normalColor = DefaultNormalColor;
    Color disabledColor = DefaultDisabledColor;
    Graphic* background = nullptr;
    Graphic* foreground = nullptr;
    RectTransform* content = nullptr;
    CanvasGroup* contentCanvasGroup = nullptr;
    float pressedYOffset = 16.0f;
    bool isInteractable = true;
    bool isPressed = false;
};

}  // namespace cv
