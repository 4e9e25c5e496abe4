#pragma once
// The away-earnings window (the piggy bank): what the village made and used up while the player
// was away, taken at its base value or multiplied after a rewarded video. Its "Details" part
// unfolds the itemised account: what each building made and which ones stopped and why, from the
// calculation that made the offer, so the rows add up to it.
//
// The component sits on a node that stays active; the window itself is a child that shows and
// hides, so that an offer still open when the screen goes is granted even if it never showed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/away_earnings_report.h"
#include "economy/key_value_list.h"
#include "engine/scene/component.h"

namespace cv {

class Balance;
class HoldableButton;
class Image;
class Location;
class Node;
class Player;
class PiggyBankResource;
class RectTransform;
class ScrollRect;
class Text;

class PiggyBankView : public Component {
  public:
    static constexpr const char* VideoContext = "Bank";
    static constexpr float DefaultVideoMultiplier = 2.0f;

    // Wiring (the builder).
    struct Parts {
        Node* window = nullptr;             // shown and hidden
        RectTransform* panel = nullptr;     // grows when the details unfold
        Text* title = nullptr;
        Text* awayText = nullptr;
        Node* resourcesParent = nullptr;    // its PiggyBankResource children are the rows
        HoldableButton* rejectButton = nullptr;  // claim at the base value
        HoldableButton* adsClaimButton = nullptr;
        Text* adsXValue = nullptr;
        HoldableButton* detailsButton = nullptr;  // folds and unfolds the account
        Text* detailsLabel = nullptr;
        Image* detailsArrow = nullptr;
        RectTransform* details = nullptr;         // the scrolling viewport of the account
        RectTransform* detailsContent = nullptr;  // its rows, one per building, named by slot id
        ScrollRect* detailsScroll = nullptr;
    };
    void SetParts(const Parts& parts) { this->parts = parts; }
    const Parts& Wiring() const { return parts; }

    // Fills the window without making it visible. A list that is none, empty or all zeros is
    // ignored. The account, when given, is kept only when it is the account of this very list.
    void Show(const Balance& balance, const ResourceList* resourceList, Player* player,
              std::int64_t awayTotalInSeconds, const AwayEarningsReport* account = nullptr);
    // Only while a list is held: shows or hides the window, and lays it out again.
    void SetVisible(bool isVisible);
    void Hide();
    bool IsShown() const;

    // Claim at the base value.
    void OnRejectClick();
    // With a video loaded: shows it, and a watched video claims the list multiplied.
    void OnAdsClaimClick();
    // Folds or unfolds the itemised account.
    void OnDetailsClick();
    // The screen is going: an open offer is granted at the base value, once, without flights
    // and without saving: the screen calls it right before its own last save (one save runs per
    // frame, so a grant made after that save would not reach the disk). The view's destruction
    // grants (and saves) whatever is still open.
    void ClaimOnLeave();

    bool HasOffer() const { return resourceList.has_value(); }
    const std::optional<ResourceList>& ResourceListHeld() const { return resourceList; }
    bool HasAccount() const { return account.has_value(); }
    const std::optional<AwayEarningsReport>& Account() const { return account; }
    bool DetailsOpen() const { return detailsOpen; }
    // "piggybank_ads_x" (default 2), to the nearest whole number, halves to even.
    int VideoMultiplier() const;
    std::vector<PiggyBankResource*> Rows() const;
    bool HasNegative() const { return hasNegative; }

    // The player's text for why a building stopped (empty for none).
    static std::string ReasonText(const AwayEarningsItem& item);

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void Claim(float mult, bool fly, bool saveNow);
    void ShowWindow(bool show);
    void FillDetails();
    void ClearDetails();
    void LayOut();
    float LayOutRows();
    static bool IsVideoLoaded();

    Parts parts;
    const Balance* balance = nullptr;
    std::optional<ResourceList> resourceList;
    std::optional<AwayEarningsReport> account;
    Player* player = nullptr;
    Location* location = nullptr;  // the location the offer belongs to
    bool hasNegative = false;
    bool detailsOpen = false;
};

}  // namespace cv
