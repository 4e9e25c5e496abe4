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
class RectTransform;
class ScrollRect;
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
    // How the sheet fits its rows: `frame` (pinned at its bottom edge) is `chrome` tall plus the
    // rows shown, at most maxVisibleRows of them; more scroll in `scroll`. `noRows` shows when the
    // village has no building that takes workers.
    struct Sizing {
        RectTransform* frame = nullptr;
        ScrollRect* scroll = nullptr;
        Node* noRows = nullptr;
        float chrome = 0.0f;
        float rowHeight = 0.0f;
        float rowSpacing = 0.0f;
        int maxVisibleRows = 1;
    };
    void SetSizing(const Sizing& value) { sizing = value; }
    // Rows shown by the last Show.
    int ShownRows() const { return shownRows; }
    // The rows gathered by Init, in order.
    const std::vector<AssignPanel*>& Panels() const { return panels; }
    // The shown row of a slot, or null.
    AssignPanel* PanelFor(const std::string& slotId) const;
    Text* FreeLabel() const { return freeLabel; }
    Node* ZeroWorkers() const { return zeroWorkers; }
    Node* NonZeroWorkers() const { return nonZeroWorkers; }

  private:
    void FitRows(bool opening);

    Sizing sizing;
    int shownRows = 0;
    Text* freeLabel = nullptr;
    Node* zeroWorkers = nullptr;
    Node* nonZeroWorkers = nullptr;
    Node* panelsParent = nullptr;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::vector<AssignPanel*> panels;
};

}  // namespace cv
