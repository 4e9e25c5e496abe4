#pragma once
// The worker assignment window: every building of the current village that takes workers, with
// minus and plus buttons, and how many workers are still free.
#include <vector>

#include "engine/scene/component.h"

namespace cv {

class AssignPanel;
class Balance;
class Node;
class Player;
class Text;

class AssignWindow : public Component {
  public:
    // Hides the window and gathers its rows.
    void Init();
    void Show(const Balance* balance, Player* player);
    void Hide();
    void OnChange();
    bool IsShown() const;
    // Houses' capacity less the workers assigned in the current location, never below 0.
    static int GetFreeWorkers(const Balance* balance, Player* player);
};

}  // namespace cv
