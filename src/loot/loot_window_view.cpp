/*
 * Runs the dialog from offer to payment. Show resets it to the offer, OnLootClick spends a shovel,
 * draws the reward and removes the place, and one of the two claim clicks pays through Claim.
 * `reward` links the steps: it is empty before the dig, filled until paid, and emptied by Claim so
 * it cannot be paid twice. LayOut works from which parts are active, so it has to run after their
 * visibility changes. Destroying the view claims a reward still waiting.
 */
#include "loot/loot_window_view.h"

#include <algorithm>

#include "common/format.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/rounding.h"
#include "engine/scene/node.h"
#include "engine/time/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "loot/loot_place_view.h"
#include "loot/loot_random.h"
#include "loot/loot_texts.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/piggy_bank_resource.h"

namespace cv {
namespace {

constexpr std::string_view Time = "time";
constexpr const char* Shovel = "Shovel";

// Reference pixels of the dialog, top down.
constexpr float DialogWidth = 920.0f;
constexpr float HeaderHeight = 300.0f;
constexpr float OfferHeight = 110.0f;
constexpr float RowHeight = 120.0f;
constexpr float ArrowHeight = 96.0f;
constexpr float DescriptionHeight = 100.0f;
constexpr float Gap = 22.0f;
constexpr float ButtonHeight = 150.0f;
constexpr float ButtonWidth = 390.0f;
constexpr float LoneButtonWidth = 520.0f;
constexpr float ButtonGap = 40.0f;
constexpr float BottomMargin = 52.0f;
// Three panels take 750 of a row's 860; a fourth would stick out.
constexpr float PanelWidth = 250.0f;

// Parts may be null, and a node already in the wanted state is left alone.
void SetShown(Node* n, bool shown) {
    if (n != nullptr && n->ActiveSelf() != shown) n->SetActive(shown);
}
void SetShown(Component* c, bool shown) {
    if (c != nullptr) SetShown(c->node(), shown);
}
// Looks at the node's own flag and not its parents', unlike IsShown.
bool Shown(const Node* n) { return n != nullptr && n->ActiveSelf(); }
bool Shown(const Component* c) { return c != nullptr && Shown(c->node()); }

// Places a rectangle by its top edge, measured down from the top middle of the dialog.
void FromTop(Node* n, float top, float height, float width, float x = 0.0f) {
    RectTransform* rt = n != nullptr ? n->GetRectTransform() : nullptr;
    if (rt == nullptr) return;
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({width, height});
    // y points up, so a top of 300 becomes -300.
    rt->SetAnchoredPosition({x, -top});
}

// The shown panels of a holder side by side, centred.
void LayOutPanels(Node* holder) {
    std::vector<PiggyBankResource*> shown;
    for (PiggyBankResource* panel : LootWindowView::Panels(holder)) {
        if (panel->node()->ActiveSelf()) shown.push_back(panel);
    }
    // Two panels start at -250: the first covers -242 to -8 and the second 8 to 242, which centres
    // them with a gap of 16.
    float x = -PanelWidth * static_cast<float>(shown.size()) * 0.5f;
    for (PiggyBankResource* panel : shown) {
        RectTransform* rt = panel->node()->GetRectTransform();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta({PanelWidth - 16.0f, RowHeight - 12.0f});
        rt->SetAnchoredPosition({x + 8.0f, 0.0f});
        x += PanelWidth;
    }
}

}  // namespace

int LootWindowView::AdsMultiplier() const {
    const float value =
        balance != nullptr ? balance->Globals.Get("looting_ads_x", DefaultAdsMultiplier) : DefaultAdsMultiplier;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return RoundHalfToEven(value);
}

// Takes direct children only, in child order and hidden ones included; a null holder gives an
// empty list.
std::vector<PiggyBankResource*> LootWindowView::Panels(const Node* holder) {
    std::vector<PiggyBankResource*> panels;
    if (holder == nullptr) return panels;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        if (auto* panel = holder->GetChild(i)->GetComponent<PiggyBankResource>()) panels.push_back(panel);
    }
    return panels;
}

bool LootWindowView::IsShown() const { return parts.window != nullptr && parts.window->ActiveInHierarchy(); }

bool LootWindowView::IsVideoLoaded() {
    AdsController* ads = AdsController::Current();
    return ads != nullptr && ads->IsRewardedVideoLoaded();
}

void LootWindowView::Show(Player* who, const Balance* data, LootPlaceView* place) {
    player = who;
    // Must be set before AdsMultiplier is used for the button text below.
    balance = data;
    lootPlaceView = place;
    SetShown(parts.window, true);
    if (parts.lootButton != nullptr) {
        // Without a shovel the button stays visible but cannot be pressed.
        parts.lootButton->SetInteractable(player != nullptr && player->Wallet.Has(Shovel, 1.0f));
    }
    SetShown(parts.lootButton, true);
    SetShown(parts.rejectButton, true);
    SetShown(parts.offerText, true);
    SetShown(parts.claimButton, false);
    SetShown(parts.adsClaimButton, false);
    SetShown(parts.xDescription, false);
    SetShown(parts.xPanel, false);
    SetShown(parts.adsArrow, false);
    SetShown(parts.resourcesParent, false);
    SetShown(parts.resourcesAdsParent, false);
    reward.reset();
    LayOut();
    if (parts.adsXValue != nullptr) {
        parts.adsXValue->SetText(Format(LootText("loot_claim_x", "Claim X{0}"), AdsMultiplier()));
    }
}

void LootWindowView::OnLootClick() {
    // Asked again here, because the button's state dates from when the window opened.
    if (player != nullptr && player->Wallet.Has(Shovel, 1.0f)) {
        player->Wallet.Sub(Shovel, 1.0f);
        player->Stat(Shovel, 1.0f);
        if (LootPlaceView* place = lootPlaceView.Get(); place != nullptr && balance != nullptr) {
            reward = place->GetReward(*player, *balance);
        }
    }
    // With no reward the window closes and the place stays on the map.
    if (!reward) {
        Hide();
        return;
    }
    // Destroying the node also removes its trigger, through LootPlaceView::OnDestroy.
    if (LootPlaceView* place = lootPlaceView.Get()) place->node()->Destroy();
    lootPlaceView.Reset();

    SetShown(parts.offerText, false);
    SetShown(parts.resourcesParent, true);
    InitPanels(parts.resourcesParent, 1);

    RandomSource& draw = random != nullptr ? *random : EngineRandomSource::Shared();
    // With ads off the && stops early and no random number is used up. At a chance of 0.25 a draw
    // of 0.24 makes the offer and 0.25 does not.
    const bool offer = allowsAds && draw.Value() < x8Chance;
    // Comes before InitPanels for the video row, which may hide the offer again.
    ShowAdsOffer(offer);
    if (offer) {
        if (parts.adsClaimButton != nullptr) parts.adsClaimButton->SetInteractable(IsVideoLoaded());
        InitPanels(parts.resourcesAdsParent, AdsMultiplier());
    }

    LayOut();
    SetShown(parts.lootButton, false);
    SetShown(parts.rejectButton, false);
    SetShown(parts.claimButton, true);
    LayOut();

    if (parts.dialog != nullptr) {
        // Back to full size first, so the punch does not build on a scale left by an earlier one.
        parts.dialog->SetLocalScale({1.0f, 1.0f, 1.0f});
        DOPunchScale(parts.dialog, {0.2f, 0.2f, 0.2f}, 0.5f, 5, 0.5f);
    }
}

void LootWindowView::ShowAdsOffer(bool shown) {
    SetShown(parts.xDescription, shown);
    SetShown(parts.xPanel, shown);
    SetShown(parts.adsArrow, shown);
    SetShown(parts.resourcesAdsParent, shown);
    SetShown(parts.adsClaimButton, shown);
    if (shown && parts.xPanelValue != nullptr) parts.xPanelValue->SetText(Format("X{0}", AdsMultiplier()));
    if (shown && parts.xDescription != nullptr) {
        parts.xDescription->SetText(
            Format(LootText("loot_x_description", "Watch a video and take X{0} of the treasure!"), AdsMultiplier()));
    }
}

// Fills a holder's panels from `reward` without changing it: with a multiplier of 8, an entry of
// 50 shows as 400 while the reward stays at 50 until Claim.
void LootWindowView::InitPanels(Node* holder, int multiplier) {
    if (holder == nullptr) return;
    SetShown(holder, true);
    std::vector<PiggyBankResource*> panels = Panels(holder);
    // A hidden panel counts as free in the search below, so all are hidden first, and each Show
    // has to activate its panel.
    for (int i = 0; i < holder->ChildCount(); ++i) holder->GetChild(i)->SetActive(false);
    bool hasShovel = false;
    if (reward) {
        for (const KeyValueItem& entry : *reward) {
            if (entry.Type == "shovel") hasShovel = true;
            auto next = std::find_if(panels.begin(), panels.end(),
                                     [](PiggyBankResource* p) { return !p->node()->ActiveSelf(); });
            // Entries beyond the last panel are not shown but are still paid. The loop goes on so
            // that a later shovel entry is not missed.
            if (next == panels.end()) continue;
            // The panel holds the multiplied amount, so what it flies is what it shows.
            (*next)->Show(KeyValueItem(entry.Type, entry.Value * static_cast<float>(multiplier)), 1.0f);
        }
    }
    if (hasShovel && multiplier > 1) {
        // A shovel reward is never multiplied by a video.
        if (!panels.empty()) panels.front()->ResetResource();
        // Takes back all that ShowAdsOffer turned on, leaving the plain claim.
        SetShown(holder, false);
        SetShown(parts.xDescription, false);
        SetShown(parts.xPanel, false);
        SetShown(parts.adsArrow, false);
        SetShown(parts.adsClaimButton, false);
    }
    LayOutPanels(holder);
}

void LootWindowView::Claim(int multiplier) {
    SaveController* save = SaveController::Instance();
    // Payment goes to the save's current player, not to the one given to Show.
    Player* owner = save != nullptr ? save->Player() : nullptr;
    if (reward && owner != nullptr) {
        reward->Mult(static_cast<float>(multiplier), false, Time);
        owner->Wallet.Add(*reward, Time);
        owner->Stat(*reward, Time);
        // Emptied before Hide, so another click or OnDestroy finds nothing to pay.
        reward.reset();
    }
    Hide();
}

void LootWindowView::OnClaimClick() {
    // Hide animates panels that hold a resource, so the multiplied row is cleared first.
    for (PiggyBankResource* panel : Panels(parts.resourcesAdsParent)) panel->ResetResource();
    Claim(1);
}

void LootWindowView::OnAdsClaimClick() {
    AdsController* ads = AdsController::Current();
    // The window stays open, and the plain claim still works.
    if (ads == nullptr) return;
    Ref<LootWindowView> self(this);
    ads->ShowRewardedVideo(
        [self] {
            // The screen may have gone while the video played: its reward was paid then.
            LootWindowView* view = self.Get();
            if (view == nullptr) return;
            // Only the multiplied row may fly; the plain amounts are dropped.
            for (PiggyBankResource* panel : Panels(view->parts.resourcesParent)) panel->ResetResource();
            view->Claim(view->AdsMultiplier());
        },
        nullptr, AdsPlacement);
}

void LootWindowView::Hide() {
    for (Node* holder : {parts.resourcesParent, parts.resourcesAdsParent}) {
        for (PiggyBankResource* panel : Panels(holder)) {
            // On leaving, panels are cleared at once instead of being sent off.
            if (leaving) {
                panel->ResetResource();
            } else if (panel->Resource()) {
                panel->Hide();
            }
        }
    }
    SetShown(parts.window, false);
}

void LootWindowView::ClaimOnLeave() {
    // Set before the claim because Hide reads it.
    leaving = true;
    OnClaimClick();
}

void LootWindowView::OnDestroy() {
    // Read before the claim, which empties `reward`; a save is needed only if one was waiting.
    const bool pending = reward.has_value();
    ClaimOnLeave();
    if (pending) {
        if (SaveController* save = SaveController::Instance()) save->Save();
    }
}

void LootWindowView::Update(float) {
    // A video can finish loading while the window is open, so the button is refreshed each frame
    // it shows.
    if (!IsShown() || parts.adsClaimButton == nullptr || !Shown(parts.adsClaimButton)) return;
    parts.adsClaimButton->SetInteractable(IsVideoLoaded());
}

// Stacks the shown parts from the top and sizes the dialog to fit. For the offer, the text at 300
// moves the cursor to 432, the buttons to 582 and the margin to 634, the dialog's height.
void LootWindowView::LayOut() {
    float cursor = HeaderHeight;
    if (Shown(parts.offerText)) {
        FromTop(parts.offerText, cursor, OfferHeight, DialogWidth - 100.0f);
        cursor += OfferHeight + Gap;
    }
    if (Shown(parts.resourcesParent)) {
        FromTop(parts.resourcesParent, cursor, RowHeight, DialogWidth - 60.0f);
        cursor += RowHeight + Gap;
    }
    if (Shown(parts.adsArrow)) {
        FromTop(parts.adsArrow, cursor, ArrowHeight, ArrowHeight, -90.0f);
        // The panel shares the arrow's row and depends on the arrow being shown.
        FromTop(parts.xPanel, cursor, ArrowHeight, 170.0f, 70.0f);
        cursor += ArrowHeight + Gap;
    }
    if (Shown(parts.resourcesAdsParent)) {
        FromTop(parts.resourcesAdsParent, cursor, RowHeight, DialogWidth - 60.0f);
        cursor += RowHeight + Gap;
    }
    if (Shown(parts.xDescription)) {
        FromTop(parts.xDescription->node(), cursor, DescriptionHeight, DialogWidth - 100.0f);
        cursor += DescriptionHeight + Gap;
    }
    // The buttons of the state, side by side (the one that moves on at the right).
    std::vector<HoldableButton*> buttons;
    for (HoldableButton* b : {parts.rejectButton, parts.lootButton, parts.claimButton, parts.adsClaimButton}) {
        if (Shown(b)) buttons.push_back(b);
    }
    // Two buttons span 2 * 390 + 40 = 820, with centres at -215 and 215; a lone one is 520 wide
    // and sits at 0.
    const float width = buttons.size() > 1 ? ButtonWidth : LoneButtonWidth;
    const float span = static_cast<float>(buttons.size()) * width + static_cast<float>(buttons.size() - 1) * ButtonGap;
    float x = -span * 0.5f + width * 0.5f;
    for (HoldableButton* b : buttons) {
        FromTop(b->node(), cursor, ButtonHeight, width, x);
        x += width + ButtonGap;
    }
    if (!buttons.empty()) cursor += ButtonHeight;
    cursor += BottomMargin;
    if (parts.dialog != nullptr && parts.dialog->GetRectTransform() != nullptr) {
        RectTransform* rt = parts.dialog->GetRectTransform();
        rt->SetSizeDelta({DialogWidth, cursor});
    }
}

}  // namespace cv
