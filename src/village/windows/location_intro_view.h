#pragma once
// The title card of a location: its name shown when the village screen starts, held for a
// second, faded out over half a second, then hidden, and then the screen's callback runs (the
// away-earnings window becomes visible). It never takes a tap, so the village can be played
// while it fades.
#include <functional>

#include "engine/scene/component.h"

namespace cv {

class CanvasGroup;
class Image;
class Location;
class Node;
class Text;

class LocationIntroView : public Component {
  public:
    static constexpr float HoldTime = 1.0f;
    static constexpr float FadeTime = 0.5f;

    void SetParts(Text* labelText, CanvasGroup* group, Image* iconImage = nullptr) {
        label = labelText;
        cg = group;
        icon = iconImage;
    }
    Text* Label() const { return label; }
    CanvasGroup* Group() const { return cg; }

    // Shows the card for the location and calls onHide once it has faded. A second Show restarts
    // the card and its callback replaces the first one. Without a location there is no card:
    // onHide runs at once.
    void Show(const Location* location, std::function<void()> onHide);
    bool IsShown() const;

  protected:
    void OnDestroy() override;

  private:
    void Finish();

    Text* label = nullptr;
    CanvasGroup* cg = nullptr;
    Image* icon = nullptr;
    std::function<void()> onHide;
};

// Builds the card (hidden) on a screen-space canvas of the village screen; its node is named
// "locationIntroView" and holds "label" and "icon".
LocationIntroView* BuildLocationIntroView(Node* canvas);

}  // namespace cv
