#pragma once
// The card that floats over a producing building: its product's icon and the purse's amount of
// it, the output per minute (or "No workers" while it is short of them), the progress of the
// current cycle, the countdown of a running construction, and a badge when a new rank or an
// upgrade is affordable. It follows the building across the screen every frame.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace cv {

class Building;
struct BuildingInfo;
class BuildingViewController;
class Image;
class Node;
class Player;
class RectTransform;
class Text;

class BuildingInfoPanel : public Component {
  public:
    static constexpr float PerMinuteInterval = 0.2f;
    static constexpr float NewRankInterval = 0.5f;

    struct Parts {
        Node* content = nullptr;
        Text* totalValue = nullptr;
        Text* perMinuteValue = nullptr;
        Text* noWorkersLabel = nullptr;
        Image* resourceIcon = nullptr;
        Image* progressBar = nullptr;
        Node* newRank = nullptr;
        Node* newUpgrade = nullptr;
        Text* upgradeLabel = nullptr;
        Image* upgradeProgress = nullptr;
        Node* upgradeTimer = nullptr;
        // Holds the two badges; it sits on the card's corner, or over the building when no card
        // shows. Optional.
        RectTransform* badges = nullptr;
    };

    void Init(BuildingViewController* buildingView, Building* building, const BuildingInfo* buildingInfo);
    // The output per minute with the current workers (every 0.2 s and on building changes).
    void UpdatePerMinuteValue();
    // The new-rank and new-upgrade badges (every 0.5 s and on building changes).
    void CheckNewRank();

    void SetParts(const Parts& parts) { this->parts = parts; }
    const Parts& GetParts() const { return parts; }
    // The building's product ("wood"); empty for a building without one.
    const std::string& ProductId() const { return resourceId; }

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void FrameStep();
    void Place();
    void Unsubscribe();

    Parts parts;
    BuildingViewController* buildingView = nullptr;
    Building* building = nullptr;
    const BuildingInfo* buildingInfo = nullptr;
    std::string resourceId;
    Player* player = nullptr;
    std::uint64_t buildingHandle = 0;
    std::uint64_t walletHandle = 0;
};

// One panel of the game's look, a child of `parent` (a node under a screen-space canvas).
BuildingInfoPanel* MakeBuildingInfoPanel(Node* parent);

}  // namespace cv
