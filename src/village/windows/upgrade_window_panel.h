#pragma once
// One section of the upgrade window. Each panel decides for itself whether it applies to the
// building in its present state (CanBeShown), fills itself from the building (Show) and, after a
// successful action, asks the window to rebuild through onChange.
#include <functional>

#include "engine/scene/component.h"

namespace cv {

class Balance;
class Building;
struct BuildingInfo;
class Player;

class UpgradeWindowPanel : public Component {
  public:
    using ChangeHandler = std::function<void(UpgradeWindowPanel*)>;

    virtual bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) = 0;
    virtual void Show() = 0;

    // Stores the five, fills the panel and shows it. A Show that hides the panel (it found
    // nothing to offer) keeps it hidden.
    void Init(const Balance* balance, Player* player, cv::Building* building, const BuildingInfo* buildingInfo,
              ChangeHandler onChange);
    void Hide();
    bool IsShown() const;

    cv::Building* Building() const { return building; }

  protected:
    // Asks the window to rebuild itself for the building's new state.
    void NotifyChange();

    const Balance* balance = nullptr;
    Player* player = nullptr;
    cv::Building* building = nullptr;
    const BuildingInfo* buildingInfo = nullptr;
    ChangeHandler onChange;

  private:
    bool hiddenByShow = false;
};

}  // namespace cv
