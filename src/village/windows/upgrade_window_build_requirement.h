#pragma once
// One row of the build panel's list of what must stand first: the other building's icon and
// name and the level it needs. Tapping the row takes the camera there and opens that building.
#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace cv {

class Balance;
class Image;
class Node;
class Text;

class UpgradeWindowBuildRequirement : public Component {
  public:
    using CenterHandler = std::function<void(const std::string& slotId)>;

    void Init(const Balance* balance, const std::string& slotId, int level);
    // The row's tap: centres on the required building and opens its window.
    void Center();

    const std::string& SlotID() const { return slotID; }

    // Wiring.
    void SetParts(Image* icon, Text* idLabel, Text* levelLabel, Node* levelHolder);
    void SetCenterHandler(CenterHandler handler) { onCenter = std::move(handler); }

  private:
    Image* icon = nullptr;
    Text* idLabel = nullptr;
    Text* levelLabel = nullptr;
    Node* levelHolder = nullptr;
    const Balance* balance = nullptr;
    std::string slotID;
    CenterHandler onCenter;
};

}  // namespace cv
