#pragma once
// The world map's card of the next village: its name and the icons of what it brings. A tap on
// the card completes the present village (it pays gold to the castle from then on) and travels
// to the new one; the village screen reloads for it.
#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace cv {

class Node;
class Player;
class Text;
struct LocationInfo;

class NewLocationView : public Component, public IPointerClickHandler {
  public:
    // `sprites` holds the icon slots, each with an image inside.
    void SetParts(Text* titleText, Node* spritesHolder) {
        title = titleText;
        sprites = spritesHolder;
    }
    Text* Title() const { return title; }
    Node* Sprites() const { return sprites; }

    void Show(Player* player, const LocationInfo* locationInfo);
    void Hide();
    bool IsShown() const;
    void OnClick();
    void OnPointerClick(PointerEventData& eventData) override;

    const LocationInfo* GetLocationInfo() const { return locationInfo; }
    // The icons of the shown slots, in slot order.
    std::vector<std::string> ShownIcons() const;

  private:
    Text* title = nullptr;
    Node* sprites = nullptr;
    Player* player = nullptr;
    const LocationInfo* locationInfo = nullptr;
    // One tap travels; the screen takes a moment to reload and further taps must not repeat it.
    bool travelling = false;
};

}  // namespace cv
