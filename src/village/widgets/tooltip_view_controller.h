#pragma once
// The hint bubble: one for the run, made on first use from the template
// "UI/TooltipViewController" and kept across scenes (a second one destroys itself). Show places
// it at an element, sizes it, sets its text (with an inline icon first when an icon id is
// given) and hides it after a while.
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Node;
class RectTransform;
class Text;

class TooltipViewController : public Component {
  public:
    static constexpr std::string_view TemplateName = "UI/TooltipViewController";
    static constexpr int SortingOrder = 900;
    static constexpr float Padding = 24.0f;

    // Shows the hint at rt's position (the bubble sits above that point), `width` x `height`
    // at least, hiding after `hideAfter` seconds when that is above 0.
    static void Show(RectTransform* rt, const std::string& text, const std::string& iconId, float width,
                     float height, float hideAfter);
    static void HideHint();

    // The live tooltip (made when asked to); null when it cannot be made.
    static TooltipViewController* Instance(bool create = true);

    // The label text Show would set: "<sprite name="id"> " before the text when the id is not blank.
    static std::string LabelText(const std::string& text, const std::string& iconId);

    void ShowAt(RectTransform* rt, const std::string& text, const std::string& iconId, float width,
                float height, float hideAfter);
    void Hide();
    bool IsShown() const;
    std::string ShownText() const;
    RectTransform* Frame() const { return tooltip; }

    void SetParts(RectTransform* frame, Text* text) {
        tooltip = frame;
        label = text;
    }

    static void RegisterTemplate();
    static Node* Build(Node* parent);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline Ref<TooltipViewController> instance;
    RectTransform* tooltip = nullptr;
    Text* label = nullptr;
};

}  // namespace cv
