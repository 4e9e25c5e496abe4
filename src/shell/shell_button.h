#pragma once
// The tap button of the shell's own screens (start-up, error screen, developer overlay): a
// rounded face over a darker base that sinks on press and fires OnClick on a click (a press
// and release on it without a drag). The game's screens use HoldableButton; the shell cannot
// link the widget library.
#include <string>

#include "common/event.h"
#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class RectTransform;
class ShapeGraphic;
class Text;

class ShellButton : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler {
  public:
    static constexpr float PressDepth = 10.0f;

    Event<> OnClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed; }
    // Wiring (done by MakeShellButton).
    void SetParts(RectTransform* face, ShapeGraphic* faceFill, ShapeGraphic* base, Text* label);
    void SetColor(Color value);
    Text* Label() const { return label; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

  protected:
    void OnDisable() override;

  private:
    void Refresh();

    RectTransform* face = nullptr;
    ShapeGraphic* faceFill = nullptr;
    ShapeGraphic* base = nullptr;
    Text* label = nullptr;
    Color color{1, 1, 1, 1};
    bool interactable = true;
    bool pressed = false;
};

// A button of the given size anchored at one point of `parent`, with a centred bold label.
ShellButton* MakeShellButton(Node* parent, std::string name, std::string text, Vec2 anchor, Vec2 position,
                             Vec2 size, Color color, float fontSize = 44.0f);

}  // namespace cv
