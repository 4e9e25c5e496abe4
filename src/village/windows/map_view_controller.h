#pragma once
// The world map: a window over the village screen showing the villages and the castle on an
// illustrated map that drags and zooms. Opened from the map button it only shows the map and can
// be closed; opened to move on it presents the next village on its panel, which is then the way
// on (no close button).
//
// One map at a time: the first Show of a village screen makes it from the template "UI/Map" in
// the active scene, and it goes away with that scene; later calls reuse it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/event.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;
class CanvasGroup;
class GameScrollRect;
class MapLocationPin;
class NewLocationView;
class Node;
class Player;
struct LocationInfo;

class MapViewController : public Component {
  public:
    static constexpr std::string_view TemplateName = "UI/Map";
    // Over the village screen's windows (20), under the resource bars, hints and the curtain.
    static constexpr int SortingOrder = 30;
    // Where a shown pin sits: this far below the middle of the view when the new-village panel
    // covers the bottom of the map, so the pin stays in sight above it.
    static constexpr float PanelShift = 260.0f;

    // Opens the map (making it first when there is none) for the player; with a next location
    // the map presents it and cannot be closed.
    static void Show(Player* player, const LocationInfo* nextLocation);
    // The live map, or null.
    static MapViewController* Instance();
    static void RegisterTemplate();

    struct Parts {
        GameScrollRect* scrollView = nullptr;
        Node* closeButton = nullptr;
        // The map's name plate; it shares the bottom of the screen with the close button.
        Node* header = nullptr;
        NewLocationView* newLocationView = nullptr;
        // Fades and locks the whole window (a travel on its way takes no more taps).
        CanvasGroup* group = nullptr;
        std::vector<MapLocationPin*> pins;
    };
    void SetParts(const Parts& value) { parts = value; }
    const Parts& Wiring() const { return parts; }
    void SetBalance(const Balance* value) { balance = value; }
    const Balance* GetBalance() const { return balance; }

    // Shows the map: the close button only without a next location, the new-village panel only
    // with one, every pin initialised for the player, the view on the village that matters.
    void Init(Player* player, const LocationInfo* nextLocation);
    void Hide();
    bool IsShown() const;
    // The map has asked to travel and waits for the screen to reload: taps do nothing.
    bool IsTravelling() const { return travelling; }

    MapLocationPin* FindPin(std::string_view id) const;
    // Scrolls so that a pin is at the middle of the view, or `shift` view units above it.
    void CenterOn(const MapLocationPin* pin, float shift = 0.0f);
    // The content point (unscaled units from the map's lower-left corner) of a pin.
    static Vec2 MapPointOf(const MapLocationPin* pin);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Watch(Player* value);
    void Unwatch();
    void OnLocationChanged();

    static inline Ref<MapViewController> instance;
    Parts parts;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    Event<>::Handle locationChangedHandle = 0;
    bool travelling = false;
};

}  // namespace cv
