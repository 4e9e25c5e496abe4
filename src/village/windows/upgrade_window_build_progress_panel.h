#pragma once
// A construction under way: how far it has come, the seconds left, and the gem skip (one gem
// for every started 30 seconds).
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingRankInfo;
class HoldableButton;
class Image;
class ResourcesView;
class Text;

class UpgradeWindowBuildProgressPanel : public UpgradeWindowPanel {
  public:
    static constexpr float SecondsPerGem = 30.0f;
    static constexpr const char* SkipItem = "build_time_skip";

    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;
    void OnSkipClick();

    // Gems that skip the rest of the building's construction.
    static int SkipPrice(const cv::Building& building);
    int RequiredToSkip() const { return requiredToSkip; }

    // Wiring.
    void SetParts(Image* progressFill, Text* progressLabel, HoldableButton* skipButton, ResourcesView* skipPriceView);

  protected:
    void Update(float dt) override;

  private:
    void ShowSkipPrice(int amount);

    const BuildingRankInfo* rank = nullptr;
    int requiredToSkip = 0;
    Image* progressFill = nullptr;
    Text* progressLabel = nullptr;
    HoldableButton* skipButton = nullptr;
    ResourcesView* skipPriceView = nullptr;
};

}  // namespace cv
