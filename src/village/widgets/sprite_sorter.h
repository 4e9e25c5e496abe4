#pragma once
// Depth by height: each time it is shown, the object's depth becomes its vertical coordinate
// (x, y, z becomes x, y, y), so objects higher up lie behind those lower down.
#include "engine/scene/component.h"

namespace cv {

class SpriteSorter : public Component {
  public:
    // The same rule for any node.
    static void Apply(Node* node);

  protected:
    void OnEnable() override;
};

}  // namespace cv
