#pragma once
// The worker assignment window: every building of the current village that takes workers, with
// minus and plus buttons, and how many workers are still free.
#include <string>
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

    // Wiring (done by the builder): the rows are the AssignPanel children of panelsParent.
    void SetParts(Text* freeLabel, Node* zeroWorkers, Node* nonZeroWorkers, Node* panelsParent);
    // The rows gathered by Init, in order.
    const std::vector<AssignPanel*>& Panels() const { return panels; }
    // The shown row of a slot, or null.
    AssignPanel* PanelFor(const std::string& slotId) const;
    Text* FreeLabel() const { return freeLabel; }
    Node* ZeroWorkers() const { return zeroWorkers; }
    Node* NonZeroWorkers() const { return nonZeroWorkers; }

  private:
    Text* freeLabel = nullptr;
    Node* zeroWorkers = nullptr;
    Node* nonZeroWorkers = nullptr;
    Node* panelsParent = nullptr;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::vector<AssignPanel*> panels;
};

}  // namespace cv
