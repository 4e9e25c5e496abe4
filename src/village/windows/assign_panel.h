#pragma once
// One row of the assign window: a building's icon and name, its worker icons, "current/max"
// and the minus and plus buttons that move one worker at a time (repeating while held).
#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace cv {

class Building;
class HoldableButton;
class Image;
class Node;
class Text;

class AssignPanel : public Component {
  public:
    void Init(cv::Building* building, std::function<void()> onChange);
    // Fills the row for the building in that slot with the given number of free workers.
    void Show(const std::string& slotId, int freeWorkers);
    void OnPlusClick();
    void OnMinusClick();
    cv::Building* Building() const { return building; }
    // The plus button's node (the tutorial points at it).
    Node* PlusButton() const;

    // Wiring (done by the builder). Each worker icon holds its "empty" marker as first child
    // and its "filled" marker as second.
    void SetParts(Image* icon, Text* title, Node* workers, Text* amountLabel, HoldableButton* plusButton,
                  HoldableButton* minusButton);
    // The node renamed to the shown building's slot id, so scripts find "<slot id>/OnPlusClick".
    void SetContent(Node* value);
    Node* Content() const { return content; }
    // Forgets the building (a row left over in this village) and gives the content its own name back.
    void Release();
    Image* Icon() const { return icon; }
    Text* Title() const { return title; }
    Node* Workers() const { return workers; }
    Text* AmountLabel() const { return amountLabel; }
    HoldableButton* Plus() const { return plusButton; }
    HoldableButton* Minus() const { return minusButton; }
    int MaxWorkersByRank() const { return maxWorkersByRank; }
    int MaxAllowedWorkers() const { return maxAllowedWorkers; }
    int CurrentWorkers() const { return currentWorkers; }

  private:
    void NotifyChange();

    Node* content = nullptr;
    std::string contentName;
    Image* icon = nullptr;
    Text* title = nullptr;
    Node* workers = nullptr;
    Text* amountLabel = nullptr;
    HoldableButton* plusButton = nullptr;
    HoldableButton* minusButton = nullptr;
    std::function<void()> onChange;
    cv::Building* building = nullptr;
    int maxWorkersByRank = 0;
    int maxAllowedWorkers = 0;
    int currentWorkers = 0;
};

}  // namespace cv
