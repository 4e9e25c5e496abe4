#pragma once
// The button of every screen. A tap fires onClick on release; holding it fires onClick after
// startHoldDelay (0.5 s) and then every holdDelay (0.1 s), and the release that ends a hold
// fires nothing more. A press that turns into a drag (a scroll) fires nothing. Pressing a
// disabled button shows its hint (when it has one) in the tooltip for 5 s and fires
// onDisabledClick instead.
#include <string>

#include "common/event.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace cv {

class HoldableButtonVisual;

class HoldableButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    static constexpr float HintShowTime = 2.0f;
    static constexpr float HintWidth = 200.0f;
    static constexpr float HintHeight = 50.0f;
    static constexpr float HintHideAfter = 5.0f;

    Event<HoldableButton&>& OnClick() { return onClick; }
    Event<HoldableButton&>& OnDisabledClick() { return onDisabledClick; }

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Also false while a CanvasGroup above says its subtree is not interactable.
    bool IsInteractable() const;

    bool IsHoldeable() const { return isHoldeable; }
    void SetHoldeable(bool value) { isHoldeable = value; }
    const std::string& DisabledHint() const { return disabledHint; }
    void SetDisabledHint(std::string value) { disabledHint = std::move(value); }
    float StartHoldDelay() const { return startHoldDelay; }
    void SetStartHoldDelay(float value) { startHoldDelay = value; }
    float HoldDelay() const { return holdDelay; }
    void SetHoldDelay(float value) { holdDelay = value; }
    HoldableButtonVisual* Visual() const { return visual; }
    void SetVisual(HoldableButtonVisual* value);

    bool IsPressed() const { return pressed; }
    bool IsHolding() const { return isHolding; }
    float HoldTime() const { return holdTime; }
    float HintShownTime() const { return hintShownTime; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    void ResetPress();
    void RefreshVisual();
    void ShowHint();

    HoldableButtonVisual* visual = nullptr;
    bool isHoldeable = true;
    std::string disabledHint;
    bool interactable = true;
    Event<HoldableButton&> onClick;
    Event<HoldableButton&> onDisabledClick;
    float startHoldDelay = 0.5f;
    float holdDelay = 0.1f;
    float hintShownTime = 0.0f;
    float holdTime = 0.0f;
    bool isHolding = false;
    bool pressed = false;
};

}  // namespace cv
