#pragma once
// The shop window of the village screen: its lots (RewardUI), shown on request, hidden at start.
#include "engine/scene/component.h"

namespace cv {

class ShopWindow : public Component {
  public:
    // Hides the window (the village screen calls it at start).
    void Init();
    void Show(bool show);
    bool IsShown() const;
};

}  // namespace cv
