#pragma once
// The loot window: offered when the hero reaches a loot place (dig for one shovel, or leave),
// then the reward, with now and then a video offer that multiplies it. Claiming pays the
// wallet; the reward panels fly to the bars. Leaving the screen with a reward still shown pays
// it once, at its base value.
//
// The component sits on a node that stays active; the window itself is a child that shows and
// hides, so that a reward still pending when the screen goes is paid even if it is hidden.
#include <optional>
#include <vector>

#include "economy/key_value_list.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;
class HoldableButton;
class LootPlaceView;
class Node;
class PiggyBankResource;
class Player;
class RandomSource;
class Text;

class LootWindowView : public Component {
  public:
    static constexpr const char* AdsPlacement = "TreasureMultiplier";
    static constexpr float DefaultAdsMultiplier = 8.0f;

    // Wiring (the builder).
    struct Parts {
        Node* window = nullptr;  // shown and hidden
        Node* dialog = nullptr;  // the panel
        HoldableButton* lootButton = nullptr;
        HoldableButton* rejectButton = nullptr;
        HoldableButton* claimButton = nullptr;
        HoldableButton* adsClaimButton = nullptr;
        Node* lootButtonContent = nullptr;
        Node* offerText = nullptr;  // what digging costs, while offered
        Node* xPanel = nullptr;     // the multiplier badge
        Text* xPanelValue = nullptr;
        Text* xDescription = nullptr;
        Node* resourcesParent = nullptr;
        Node* resourcesAdsParent = nullptr;
        Node* adsArrow = nullptr;
        Text* adsXValue = nullptr;
    };
    void SetParts(const Parts& value) { parts = value; }
    const Parts& Wiring() const { return parts; }

    bool allowsAds = true;
    float x8Chance = 0.0f;  // chance of the video offer

    void Show(Player* player, const Balance* balance, LootPlaceView* place);
    void Hide();
    bool IsShown() const;

    void OnLootClick();
    void OnClaimClick();
    void OnAdsClaimClick();
    void Claim(int multiplier);
    void InitPanels(Node* holder, int multiplier);

    // The screen is going: a pending reward is paid at its base value, without flights.
    void ClaimOnLeave();

    const std::optional<ResourceList>& Reward() const { return reward; }
    LootPlaceView* Place() const { return lootPlaceView.Get(); }
    // "looting_ads_x" (default 8), to the nearest whole number, halves to even.
    int AdsMultiplier() const;
    static std::vector<PiggyBankResource*> Panels(const Node* holder);

    // Draws for the video offer; the engine's generator unless a test gives its own.
    void SetRandom(RandomSource* source) { random = source; }

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void LayOut();
    void ShowAdsOffer(bool shown);
    static bool IsVideoLoaded();

    Parts parts;
    Ref<LootPlaceView> lootPlaceView;
    Player* player = nullptr;
    const Balance* balance = nullptr;
    std::optional<ResourceList> reward;
    RandomSource* random = nullptr;
    bool leaving = false;  // no flights while the screen goes
};

}  // namespace cv
