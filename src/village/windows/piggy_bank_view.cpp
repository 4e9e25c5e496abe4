/*
 * Carries an away-earnings offer from its arrival to its payment. Show copies the list and fills
 * texts, rows and account, SetVisible opens the window, and a button, the leaving screen or the
 * view's destruction leads to Claim, which pays the player and forgets the list. The held list is
 * the state that decides: while it exists the offer is open, and once it is reset a further Claim
 * grants nothing. LayOut works out the whole panel again from the top down whenever the offer, the
 * visibility or the fold changes.
 */
#include "village/windows/piggy_bank_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/format.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/key_value_list_extensions.h"
#include "economy/player.h"
#include "economy/rounding.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/piggy_bank_resource.h"
#include "village/windows/piggy_bank_view_builder.h"

namespace cv {
namespace {

// The same key goes to Mult, Wallet.Add and Stat in Claim, so the three calls agree on it.
constexpr std::string_view timeKey = "time";

// Reference pixels of the panel's layout, top down.
constexpr float TextTop = 262.0f;
constexpr float TextLineHeight = 60.0f;
constexpr float Gap = 24.0f;
constexpr int RowsPerLine = 4;
constexpr float RowsWidth = 900.0f;
// Adds up to 114, so with the smallest text width of 70 an amount takes at least 184 and four of
// them (736) fit in one line.
constexpr float RowChrome = 8.0f + 72.0f + 10.0f + 24.0f;  // margin, icon, gap and room after the text
constexpr float RowMinText = 70.0f;
constexpr float RowHeight = 100.0f;
// LayOut moves on by this height but never sets the button's size, so it has to equal the 96 the
// builder gives the button.
constexpr float DetailsButtonHeight = 96.0f;
// A longer account keeps this height and scrolls inside it.
constexpr float DetailsMaxHeight = 540.0f;
constexpr float DetailsGap = 10.0f;
constexpr float ButtonHeight = 140.0f;
constexpr float ButtonWidth = 410.0f;
constexpr float LoneButtonWidth = 520.0f;
constexpr float ButtonGap = 36.0f;
constexpr float BottomMargin = 44.0f;

// The player's language when the tables have the key, else the built-in English.
std::string Say(const char* key, const char* english) {
    std::string text;
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    return english;
}

// Hangs a rect from the top centre of its parent. The top is given as a distance downwards, hence
// the minus sign; a part that was not wired is skipped.
void Place(RectTransform* rt, float top, float height, float width) {
    if (rt == nullptr) return;
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({width, height});
    rt->SetAnchoredPosition({0.0f, -top});
}

// Unlike Place this pivots on the button's middle, so the caller passes the centre line and not
// the top edge.
void PlaceButton(HoldableButton* button, float x, float centreFromTop, float width) {
    if (button == nullptr) return;
    RectTransform* rt = button->node()->GetRectTransform();
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({width, ButtonHeight});
    rt->SetAnchoredPosition({x, -centreFromTop});
}

// Amounts of nothing (a cottage that eats nothing reports 0 wheat) are nothing to offer.
bool HasAnyAmount(const ResourceList& list) {
    // Negative values count too, so a list of pure consumption is still an offer.
    for (const KeyValueItem& item : list) {
        if (item.Value != 0.0f) return true;
    }
    return false;
}

// Both directions are needed: the first pass alone would miss a type that only b holds. Values
// must match exactly, without tolerance, but the order of the items does not matter.
bool SameAmounts(const ResourceList& a, const ResourceList& b) {
    for (const KeyValueItem& item : a) {
        if (b.Get(item.Type) != item.Value) return false;
    }
    for (const KeyValueItem& item : b) {
        if (a.Get(item.Type) != item.Value) return false;
    }
    return true;
}

}  // namespace

// Before the first Show there is no balance and the default applies. Halves go to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int PiggyBankView::VideoMultiplier() const {
    const float value = balance != nullptr ? balance->Globals.Get("piggybank_ads_x", DefaultVideoMultiplier)
                                           : DefaultVideoMultiplier;
    return RoundHalfToEven(value);
}

// Collected afresh on each call, in child order and including hidden rows; children without the
// component are passed over.
std::vector<PiggyBankResource*> PiggyBankView::Rows() const {
    std::vector<PiggyBankResource*> rows;
    if (parts.resourcesParent == nullptr) return rows;
    for (int i = 0; i < parts.resourcesParent->ChildCount(); ++i) {
        if (auto* row = parts.resourcesParent->GetChild(i)->GetComponent<PiggyBankResource>()) rows.push_back(row);
    }
    return rows;
}

// A translation for the item's own key wins. Failing that the sentence is put together from a
// general template, so "wheat" as the resource gives "waiting for wheat" in the built-in English.
std::string PiggyBankView::ReasonText(const AwayEarningsItem& item) {
    if (item.Reason == AwayStopReason::None) return {};
    std::string text;
    const std::string key = AwayStopReasonKey(item);
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    switch (item.Reason) {
        case AwayStopReason::NoWorkers:
            return "no workers";
        case AwayStopReason::WaitingForMaterial:
            return Format(Say("away_waiting_for", "waiting for {0}"), item.ReasonResource);
        case AwayStopReason::OutOfMaterial:
            return Format(Say("away_out_of", "out of {0}"), item.ReasonResource);
        case AwayStopReason::ShortOfFood:
            return Format(Say("away_short_of", "ran short of {0}"), item.ReasonResource);
        case AwayStopReason::None:
            break;
    }
    return {};
}

// A list that is turned away returns before any field is touched, so an offer already held stays
// as it was. Balance and player are kept as plain pointers and read again at claim time, so they
// must still exist then.
void PiggyBankView::Show(const Balance& balance, const ResourceList* list, Player* player,
                         std::int64_t awayTotalInSeconds, const AwayEarningsReport* report) {
    if (list == nullptr || !HasAnyAmount(*list)) return;
    this->balance = &balance;
    // A copy, because Claim multiplies the amounts in place and the caller's list must not change
    // with it.
    resourceList = *list;
    this->player = player;
    location = player != nullptr ? player->CurrentLocation() : nullptr;
    account.reset();
    // With totals that differ the account stays empty, and LayOut then hides the Details button.
    if (report != nullptr && !report->Items.empty() && SameAmounts(report->Total, *list)) account = *report;
    detailsOpen = false;

    const std::int64_t away = std::max<std::int64_t>(0, awayTotalInSeconds);
    const float cap = KeyValueListExtensions::Get(balance.Globals, "offline", "max", 0.0f, true);
    // For 93784 seconds this gives 1d 2h 3m; the 4 seconds left over are dropped.
    std::string text = Format(Say("away_text", "You've been away <b>{0}d {1}h {2}m</b>"), away / 86400,
                              (away % 86400) / 3600, (away % 3600) / 60);
    // The cap is in seconds and shown in whole hours, rounded down: 9000 becomes 2h. The English
    // text starts with a line break, which LayOut counts to make room for the second line.
    if (static_cast<double>(away) > static_cast<double>(cap)) {
        const auto capHours = static_cast<std::int64_t>(std::floor(std::max(0.0, static_cast<double>(cap)) / 3600.0));
        text += Format(Say("away_text_cap", "\nVillage has generated resources for: <color=#f00><b>{0}h</b></color>"),
                       capHours);
    }
    if (parts.awayText != nullptr) parts.awayText->SetText(text);
    if (parts.adsXValue != nullptr) parts.adsXValue->SetText(Format(Say("away_claim_x", "Claim X{0}"), VideoMultiplier()));

    // Rows left from an earlier offer are forgotten, never flown: they were not granted.
    std::vector<PiggyBankResource*> rows = Rows();
    if (parts.resourcesParent != nullptr) {
        // Switches the nodes off directly, since the row's own Hide would send a held item flying.
        for (int i = 0; i < parts.resourcesParent->ChildCount(); ++i) parts.resourcesParent->GetChild(i)->SetActive(false);
    }
    for (PiggyBankResource* row : rows) row->ResetResource();
    hasNegative = false;
    std::size_t next = 0;
    for (const KeyValueItem& item : *resourceList) {
        // Checked before the skip below, so consumption is noticed even when no row is left to
        // show it.
        if (item.Value < 0.0f) hasNegative = true;
        // An amount of nothing says nothing to the player.
        if (item.Value == 0.0f || next >= rows.size()) continue;
        rows[next++]->Show(item, 1.0f);
    }
    // A list with consumption cannot be multiplied.
    if (parts.adsClaimButton != nullptr) parts.adsClaimButton->node()->SetActive(!hasNegative);
    // Has to run before LayOut, which reads the content height set here.
    FillDetails();
    LayOut();
}

// Without a held list even a request to hide is ignored; Hide works regardless.
void PiggyBankView::SetVisible(bool isVisible) {
    if (!resourceList) return;
    ShowWindow(isVisible);
    LayOut();
}

// Only closes the window. The list stays held, so a later ClaimOnLeave or OnDestroy still pays it.
void PiggyBankView::Hide() {
    ShowWindow(false);
}

bool PiggyBankView::IsShown() const {
    return parts.window != nullptr && parts.window->ActiveInHierarchy();
}

void PiggyBankView::ShowWindow(bool show) {
    // Compares the window's own flag, so it is set correctly even while a parent is inactive.
    if (parts.window != nullptr && parts.window->ActiveSelf() != show) parts.window->SetActive(show);
}

void PiggyBankView::OnRejectClick() {
    Claim(1.0f, true, true);
}

bool PiggyBankView::IsVideoLoaded() {
    AdsController* ads = AdsController::Current();
    return ads != nullptr && ads->IsRewardedVideoLoaded();
}

void PiggyBankView::OnAdsClaimClick() {
    // A loaded video also means that the controller exists, which is why ads is used below without
    // a null check.
    if (!resourceList || hasNegative || !IsVideoLoaded()) return;
    AdsController* ads = AdsController::Current();
    Ref<PiggyBankView> self(this);
    ads->ShowRewardedVideo(
        [self] {
            // The screen may have gone while the video played: its offer was granted then.
            if (PiggyBankView* view = self.Get()) view->Claim(static_cast<float>(view->VideoMultiplier()), true, true);
        },
        nullptr, VideoContext);
}

// Only flips the flag; LayOut derives the viewport, label, arrow and panel height from it.
void PiggyBankView::OnDetailsClick() {
    if (!account) return;
    detailsOpen = !detailsOpen;
    if (parts.detailsScroll != nullptr) parts.detailsScroll->SetVerticalNormalizedPosition(1.0f);
    LayOut();
}

void PiggyBankView::ClaimOnLeave() {
    if (resourceList) Claim(1.0f, false, false);
}

// After ClaimOnLeave the list is gone and nothing happens here, which keeps the grant to one.
// Otherwise this is the last chance to pay the offer.
void PiggyBankView::OnDestroy() {
    if (resourceList) Claim(1.0f, false, true);
}

// Pays first, then settles the rows, forgets the offer, saves and closes. When the grant is
// refused the remaining steps still run, so the offer is dropped and not kept for later.
void PiggyBankView::Claim(float mult, bool fly, bool saveNow) {
    // An offer belongs to the player it was made for; a player handed over since (a cloud save
    // arriving) does not get it.
    const bool grant = resourceList && player != nullptr && GameContext::CurrentPlayer() == player;
    if (grant) {
        // Changes the held list itself, so the wallet, the statistics and the flying rows all use
        // the same multiplied amounts.
        resourceList->Mult(mult, true, timeKey);
        player->Wallet.Add(*resourceList, timeKey);
        player->Stat(*resourceList, timeKey);
        // The offer's own location: by now the player may be on the way to another one.
        if (location != nullptr) location->LastSaveTime = SaveController::GetTimestamp();
    }
    for (PiggyBankResource* row : Rows()) {
        if (!row->Resource()) continue;
        if (grant && fly) {
            // Each row flies what was granted, once the purse holds it.
            row->Show(KeyValueItem(row->Resource()->Type, resourceList->Get(row->Resource()->Type)), 1.0f);
            row->Hide();
        } else {
            // Forgotten here so that a later Hide of the row has nothing to fly.
            row->ResetResource();
        }
    }
    // Only now, because the rows above still read the granted amounts from it.
    resourceList.reset();
    account.reset();
    detailsOpen = false;
    // Leaving, the screen takes its rows with it.
    if (fly) ClearDetails();
    // Comes after the grant and the new timestamp, so that both are in what is saved.
    if (saveNow) {
        if (SaveController* save = SaveController::Instance()) save->Save();
    }
    Hide();
}

// Asked again each frame while the window is open, because a video can become available in the
// meantime.
void PiggyBankView::Update(float) {
    if (!IsShown() || parts.adsClaimButton == nullptr) return;
    parts.adsClaimButton->SetInteractable(IsVideoLoaded());
}

void PiggyBankView::ClearDetails() {
    if (parts.detailsContent == nullptr) return;
    Node* content = parts.detailsContent->node();
    // Runs backwards so the indices still to come stay valid whatever happens to the child just
    // handled.
    for (int i = content->ChildCount() - 1; i >= 0; --i) {
        Node* row = content->GetChild(i);
        // Gone from view at once; the node itself goes at the end of the frame.
        row->SetActive(false);
        // Rows are named by slot id, and FillDetails may add new ones under the same names before
        // the old nodes are gone.
        row->SetName("");
        row->Destroy();
    }
}

void PiggyBankView::FillDetails() {
    ClearDetails();
    if (!account || parts.detailsContent == nullptr) return;
    int index = 0;
    for (const AwayEarningsItem& item : account->Items) {
        RectTransform* row = BuildPiggyBankDetailsRow(parts.detailsContent->node(), item, index);
        row->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        row->SetPivot({0.5f, 1.0f});
        // The row's top edge lies below all earlier rows and their gaps.
        row->SetAnchoredPosition({0.0f, -static_cast<float>(index) * (PiggyBankDetailsRowHeight + DetailsGap)});
        ++index;
    }
    // Three rows have two gaps between them, so 20 is added; the case of no rows avoids a height
    // of -10.
    const float height =
        index == 0 ? 0.0f : index * PiggyBankDetailsRowHeight + static_cast<float>(index - 1) * DetailsGap;
    parts.detailsContent->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    parts.detailsContent->SetPivot({0.5f, 1.0f});
    parts.detailsContent->SetSizeDelta({0.0f, height});
    parts.detailsContent->SetAnchoredPosition({0.0f, 0.0f});
}

// Returns the height used, which is zero without visible rows. The labels need their final text
// first, as the widths are measured from it.
float PiggyBankView::LayOutRows() {
    struct Cell {
        RectTransform* rt;
        float width;
    };
    // Each amount as wide as its text needs, packed into centred lines.
    std::vector<std::vector<Cell>> lines;
    float lineWidth = 0.0f;
    for (PiggyBankResource* row : Rows()) {
        if (!row->node()->ActiveSelf()) continue;
        const float text = row->ValueLabel() != nullptr ? row->ValueLabel()->PreferredWidth() : 0.0f;
        const float width = RowChrome + std::max(RowMinText, text);
        // With widths 300, 300 and 350 the third would reach 950, so it opens a new line. An
        // amount wider than a whole line gets one to itself.
        if (lines.empty() || static_cast<int>(lines.back().size()) >= RowsPerLine ||
            lineWidth + width > RowsWidth) {
            lines.emplace_back();
            lineWidth = 0.0f;
        }
        lines.back().push_back({row->node()->GetRectTransform(), width});
        lineWidth += width;
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        float total = 0.0f;
        for (const Cell& cell : lines[line]) total += cell.width;
        // Widths of 200 and 300 start at -250 and -50, which centres the pair.
        float x = -total * 0.5f;
        for (const Cell& cell : lines[line]) {
            cell.rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            cell.rt->SetPivot({0.0f, 0.5f});
            cell.rt->SetSizeDelta({cell.width, RowHeight});
            // The pivot is at the left middle, so the first line sits at -50 and the second at
            // -150.
            cell.rt->SetAnchoredPosition({x, -(static_cast<float>(line) + 0.5f) * RowHeight});
            x += cell.width;
        }
    }
    return static_cast<float>(lines.size()) * RowHeight;
}

// The cursor is the distance from the panel's top to the next free spot. With two lines of text
// the amounts start at 262 + 120 + 24 = 406; hidden parts do not move it.
void PiggyBankView::LayOut() {
    float cursor = TextTop;
    const std::string& text = parts.awayText != nullptr ? parts.awayText->GetText() : std::string();
    const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    if (parts.awayText != nullptr) Place(parts.awayText->GetRectTransform(), cursor, lines * TextLineHeight, 900.0f);
    cursor += lines * TextLineHeight + Gap;

    const float rowsHeight = LayOutRows();
    if (parts.resourcesParent != nullptr) Place(parts.resourcesParent->GetRectTransform(), cursor, rowsHeight, 900.0f);
    cursor += rowsHeight + Gap;

    const bool canUnfold = account.has_value();
    if (parts.detailsButton != nullptr) {
        parts.detailsButton->node()->SetActive(canUnfold);
        if (canUnfold) {
            RectTransform* rt = parts.detailsButton->node()->GetRectTransform();
            rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rt->SetPivot({0.5f, 1.0f});
            rt->SetAnchoredPosition({0.0f, -cursor});
            cursor += DetailsButtonHeight + Gap;
        }
    }
    if (parts.detailsLabel != nullptr) {
        parts.detailsLabel->SetText(detailsOpen ? Say("away_hide_details", "Hide details") : Say("away_details", "Details"));
    }
    if (parts.detailsArrow != nullptr) parts.detailsArrow->SetIcon(detailsOpen ? "arrow_up" : "arrow_down");

    const bool unfolded = canUnfold && detailsOpen;
    if (parts.details != nullptr) {
        parts.details->node()->SetActive(unfolded);
        if (unfolded) {
            const float contentHeight = parts.detailsContent != nullptr ? parts.detailsContent->SizeDelta().y : 0.0f;
            const float height = std::min(contentHeight, DetailsMaxHeight);
            Place(parts.details, cursor, height, PiggyBankDetailsRowWidth);
            // Scrolling is enabled only when the rows do not all fit.
            if (parts.detailsScroll != nullptr) parts.detailsScroll->SetVertical(contentHeight > height);
            cursor += height + Gap;
        }
    }

    const float buttonsCentre = cursor + ButtonHeight * 0.5f;
    // Asks for the button's own flag because Show lays out while the window may still be closed.
    const bool withVideo = parts.adsClaimButton != nullptr && parts.adsClaimButton->node()->ActiveSelf();
    if (withVideo) {
        // The two centres lie 223 to either side of the middle, leaving the gap of 36 between the
        // buttons.
        PlaceButton(parts.rejectButton, -(ButtonWidth + ButtonGap) * 0.5f, buttonsCentre, ButtonWidth);
        PlaceButton(parts.adsClaimButton, (ButtonWidth + ButtonGap) * 0.5f, buttonsCentre, ButtonWidth);
    } else {
        PlaceButton(parts.rejectButton, 0.0f, buttonsCentre, LoneButtonWidth);
    }
    cursor += ButtonHeight + BottomMargin;

    // The width stays; the panel's pivot is at its top, so a new height moves only the bottom
    // edge.
    if (parts.panel != nullptr) parts.panel->SetSizeDelta({parts.panel->SizeDelta().x, cursor});
}

}  // namespace cv
