#pragma once
// What a working building takes and gives per minute at its current rank, upgrades, workers
// and multipliers, or that it is short of workers. The resources it shows keep their top bars
// up while the panel is shown.
#include "economy/key_value_list.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

class Image;
class Node;
class Text;

class UpgradeWindowProductionPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;

    const ResourceList& Resources() const { return resourceList; }

    struct Parts {
        Node* spendBlock = nullptr;
        Image* spendIcon = nullptr;
        Text* spendValue = nullptr;
        Node* arrowBlock = nullptr;
        Node* outcomeBlock = nullptr;
        Image* outcomeIcon = nullptr;
        Text* outcomeValue = nullptr;
        Node* notEnoughBlock = nullptr;
    };
    void SetParts(const Parts& value) { parts = value; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The seconds of one production cycle: the behaviour's current timer, or, before the
    // behaviour has set one (the first moments after the building went up), its duration.
    float CycleSeconds() const;
    void Register();
    void Unregister();

    ResourceList resourceList;
    ResourceList registered;
    bool isRegistered = false;
    Parts parts;
};

}  // namespace cv
