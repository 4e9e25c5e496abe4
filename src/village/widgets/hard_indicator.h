#pragma once
// The gem counter: a pill with the purse's gems, refreshed every frame.
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Node;
class Text;

class HardIndicator : public Component {
  public:
    void SetLabel(Text* value) { label = value; }
    Text* Label() const { return label; }
    // The node a shop button goes on: the whole pill, whose fill catches taps.
    Node* ButtonArea() const { return node(); }

  protected:
    void Update(float dt) override;

  private:
    Text* label = nullptr;
};

// A gem pill (104 tall) named "HardIndicator", with a "+" at its right end hinting at the shop.
HardIndicator* MakeHardIndicator(Node* parent, Vec2 anchor, Vec2 position);

}  // namespace cv
