#pragma once
// One lot of the shop: a fixed price for a fixed reward. The buy button is pressable while the
// wallet holds the price; buying pays it, reports gems spent, adds the reward and sends it flying
// to its bars.
#include "economy/key_value_list.h"
#include "engine/scene/component.h"

namespace cv {

class HoldableButton;
class Image;
class Player;
class ResourcesView;

class RewardUI : public Component {
  public:
    void OnBuyClick();

    // Wiring (done by the builder).
    void SetParts(ResourcesView* rewardView, ResourcesView* priceView, Image* icon, HoldableButton* buy);
    void SetLot(ResourceList price, ResourceList reward);
    const ResourceList& Price() const { return price; }
    const ResourceList& Reward() const { return reward; }
    HoldableButton* Buy() const { return buy; }
    Image* Icon() const { return icon; }

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    bool CanBuy() const;

    ResourcesView* rewardView = nullptr;
    ResourcesView* priceView = nullptr;
    Image* icon = nullptr;
    HoldableButton* buy = nullptr;
    ResourceList price;
    ResourceList reward;
    Player* player = nullptr;
};

}  // namespace cv
