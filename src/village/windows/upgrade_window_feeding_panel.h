#pragma once
// What a house's workers eat per minute: each worker, this house, and every house of the
// village together. The food keeps its top bar up while the panel is shown.
#include <vector>

#include "economy/key_value_list.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

class Image;
class Text;

class UpgradeWindowFeedingPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;

    // Food one worker of a house of this kind eats per minute in the player's current village.
    static float Rate(Player* player, const BuildingInfo& buildingInfo);
    const ResourceList& Resources() const { return resourceList; }

    // Wiring.
    void SetParts(std::vector<Image*> icons, Text* perWorker, Text* perBuilding, Text* perLocation);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int LocationWorkers() const;
    void Register();
    void Unregister();

    ResourceList resourceList;
    ResourceList registered;
    bool isRegistered = false;
    std::vector<Image*> icons;
    Text* perWorker = nullptr;
    Text* perBuilding = nullptr;
    Text* perLocation = nullptr;
};

}  // namespace cv
