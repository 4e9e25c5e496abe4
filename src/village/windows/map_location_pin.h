#pragma once
// One village (or the castle) on the world map. Once initialised for the player it shows the
// village's name, marks the village the player is in, shows the gold per day a completed village
// sends to the castle, looks locked while the player has not been there, and a tap on a village
// the player has entered travels there. It refreshes itself every second while shown.
#include <functional>
#include <string>

#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Balance;
class Graphic;
class Image;
class Node;
class Player;
class RectTransform;
class Text;
struct LocationInfo;

class MapLocationPin : public Component, public IPointerClickHandler {
  public:
    enum class MapPinType { Location = 0, Adventure = 1 };

    static constexpr float RefreshInterval = 1.0f;
    static constexpr float HintWidth = 420.0f;
    static constexpr float HintHeight = 110.0f;
    static constexpr float HintHideAfter = 3.0f;
    static constexpr float PlatePadding = 48.0f;
    static constexpr float PlateMinWidth = 220.0f;
    static constexpr float PlateMaxWidth = 520.0f;

    // The pin's look as the player's progress makes it.
    enum class State {
        Hidden,    // the game data has no such location
        Locked,    // not reached yet
        Upcoming,  // the village the map is presenting to move on to
        Open,      // reached: a tap travels there (or it is the current one)
    };

    struct Parts {
        Text* title = nullptr;
        Text* perDayValue = nullptr;
        Node* perDayGo = nullptr;      // the gold-per-day element
        Node* currentPin = nullptr;    // the "you are here" marker
        Node* lockedMark = nullptr;    // the padlock of a place not reached yet
        Node* upcomingMark = nullptr;  // the "New!" ribbon of the village on offer
        Graphic* face = nullptr;       // the round badge, greyed while locked
        Image* icon = nullptr;
        RectTransform* hintAnchor = nullptr;  // where the hint of a locked place points
        RectTransform* plate = nullptr;       // the name's plate, sized to the name
    };
    void SetParts(const Parts& value) { parts = value; }
    const Parts& Wiring() const { return parts; }

    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }
    MapPinType Type() const { return type; }
    void SetType(MapPinType value) { type = value; }
    // The badge colour of a reached place.
    void SetOpenColor(Color value) { openColor = value; }

    // Looks the location up in the game data and the player's record, then refreshes now and
    // every second. Without the location in the game data the pin hides itself.
    void Init(Player* player, const Balance* balance);
    // The map presents this village to move on to: a tap on it does what the panel does.
    void SetUpcoming(bool value, std::function<void()> onTravel = {});
    bool IsUpcoming() const { return upcoming; }

    bool IsCurrent() const;
    // The player can travel here: an entered village, or the castle once it is open.
    bool IsOpen() const;
    State GetState() const;
    const LocationInfo* Info() const { return info; }

    // Marker, gold line and locked look from the player's present state.
    void UpdatePin();
    void OnPointerClick(PointerEventData& eventData) override;

    // The hint of a place not reached yet.
    std::string LockedHint() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void StartRefresh();
    void ApplyLook(State state);

    Parts parts;
    std::string id;
    MapPinType type = MapPinType::Location;
    Player* player = nullptr;
    const Balance* balance = nullptr;
    const LocationInfo* info = nullptr;
    bool upcoming = false;
    std::function<void()> onUpcomingTravel;
    Color openColor = Color::White();
    // What the last refresh logged, so the log gets a line per change rather than per second.
    int loggedCompleted = -1;
};

}  // namespace cv
