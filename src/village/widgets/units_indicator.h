#pragma once
// The worker counter: the workers the village's houses hold against the most their last
// upgrades would hold, as "{0}/{1}" and a fill bar.
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Image;
class Location;
class Node;
class Player;
class Text;

class UnitsIndicator : public Component {
  public:
    void SetParts(Text* label, Image* filler) {
        this->label = label;
        this->filler = filler;
    }
    Text* Label() const { return label; }
    Image* Filler() const { return filler; }

  protected:
    void Update(float dt) override;

  private:
    Text* label = nullptr;
    Image* filler = nullptr;
    // Looked up once; a different saved player (a reset save) looks it up again.
    Location* location = nullptr;
    Player* player = nullptr;
    bool lookedUp = false;
};

// A pill with a cat, the count and a fill bar, named "UnitsIndicator".
UnitsIndicator* MakeUnitsIndicator(Node* parent, Vec2 anchor, Vec2 position);

}  // namespace cv
