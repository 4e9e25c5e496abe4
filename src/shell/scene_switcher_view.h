#pragma once
// The curtain drawn over scene changes: two full-height clouds whose horizontal anchored
// positions slide between off-screen (left -480, right 480) and covering the screen (0).
//
// The clouds sit in a strip 960 units wide that is stretched to a little more than the canvas
// width, so 480 units is always past the screen edge whatever the window's shape.
#include <functional>
#include <string_view>

#include "engine/scene/component.h"

namespace cv {

class Node;
class RectTransform;

class SceneSwitcherView : public Component {
  public:
    static constexpr std::string_view TemplateName = "UI/SceneSwitcherView";
    static constexpr float LeftOpenX = -480.0f;
    static constexpr float RightOpenX = 480.0f;
    static constexpr float ClosedX = 0.0f;
    static constexpr float StripWidth = 960.0f;
    static constexpr int SortingOrder = 1000;

    // Stops the clouds, puts them off-screen and slides both in over `duration`; calls
    // onComplete when the right cloud arrives.
    void Close(std::function<void()> onComplete);
    // Stops the clouds, puts them together and slides them apart; calls onComplete (when set)
    // when the right cloud is off-screen.
    void Open(std::function<void()> onComplete);

    RectTransform* CloudLeft() const { return cloudLeft; }
    RectTransform* CloudRight() const { return cloudRight; }
    void SetClouds(RectTransform* left, RectTransform* right, RectTransform* strip);
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    // A cloud is moving.
    bool IsAnimating() const;

    // Registers the game's curtain template under TemplateName (replacing none that exists).
    static void RegisterTemplate();
    // Builds the curtain: under `parent`, or as a new root of the kept scene when it is null.
    static Node* Build(Node* parent);

  protected:
    void LateUpdate(float dt) override;

  private:
    void Slide(float fromX, float toX, std::function<void()> onComplete);
    void FitStrip();

    RectTransform* cloudLeft = nullptr;
    RectTransform* cloudRight = nullptr;
    RectTransform* strip = nullptr;
    float duration = 0.5f;
};

}  // namespace cv
