#pragma once
// The top panel of resource bars, one instance shared by the scenes (kept across loads). The
// village screen moves it to -138, the mine to -12.
#include "engine/scene/component.h"

namespace cv {

class Balance;
class Node;
class RectTransform;

class ResourcesCanvas : public Component {
  public:
    // The live panel; made (and its bars initialised with the saved player) on first use.
    static ResourcesCanvas* Ensure(const Balance* balance);
    static ResourcesCanvas* Instance();
    void SetOffset(int offset);
    RectTransform* ResourcesBars() const { return resourcesBars; }

  protected:
    void Start() override;

  private:
    const Balance* balance = nullptr;
    RectTransform* resourcesBars = nullptr;
};

}  // namespace cv
