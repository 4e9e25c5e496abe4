#pragma once
// One bar of the top panel: a resource's icon and amount (and capacity where it has one). It
// shows while the resource is visible (or always), holds back amounts that are still flying to
// it, and bumps as they land.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/resource.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Balance;
class Image;
class Node;
class Player;
class Text;

class ResourceViewBar : public Component {
  public:
    void Init(const Balance* balance, Player* player);
    void Show();
    void Hide();
    // Shows the extra line ("+{0}/day").
    void ShowInfo(const std::string& info);
    void Hold(float value);
    void Bump(float value);
    static void UpdateBars();
    // The registry of live bars, at most one per resource type.
    static const std::vector<ResourceViewBar*>& Bars();
    // The type in lower case ("gold").
    const std::string& Type() const { return typeString; }

    ResourceId ResourceType() const { return type; }
    void SetType(ResourceId value) {
        type = value;
        typeString = Resource::Key(value);
    }
    bool AlwaysVisible() const { return alwaysVisible; }
    void SetAlwaysVisible(bool value) { alwaysVisible = value; }
    bool WithCapacity() const { return withCapacity; }
    void SetWithCapacity(bool value) { withCapacity = value; }
    bool IsVisible() const { return isVisible; }
    float Holding() const { return holding; }
    // Wiring.
    void SetParts(Image* icon, Text* value, Node* horizontalLayout, Text* perPeriodValue);
    Image* Icon() const { return icon; }
    Text* Value() const { return value; }
    Text* PerPeriodValue() const { return perPeriodValue; }
    // The bar never gets narrower than this (it widens to fit its amount).
    void SetMinWidth(float value) { minWidth = value; }

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    bool alwaysVisible = false;
    bool withCapacity = false;
    ResourceId type = ResourceId::Wood;
    Image* icon = nullptr;
    Text* value = nullptr;
    Node* horizontalLayout = nullptr;
    Text* perPeriodValue = nullptr;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    bool isBumping = false;
    float holding = 0.0f;
    double lastHold = -1000.0;
    bool isVisible = false;
    bool initialised = false;
    std::string typeString;
    // Not data: the visibility subscription and the width the bar never shrinks below.
    std::uint64_t visibilityHandle = 0;
    float minWidth = 0.0f;
    void Relayout();
};

// A bar of the game's look (rounded pill: icon, amount, optional extra line underneath) named
// by its resource key ("wood"), not yet initialised. It is always visible unless told otherwise
// (a bar placed on its own screen is meant to be seen); it widens to fit its amount, never
// narrower than `size`.
ResourceViewBar* MakeResourceViewBar(Node* parent, ResourceId type, Vec2 anchor, Vec2 position, Vec2 size);

}  // namespace cv
