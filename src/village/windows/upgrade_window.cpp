/*
 * Presents one building at a time and keeps the window matched to it. Show stores its arguments,
 * fills the header, lets each panel accept or decline the building, then sizes the sheet. A panel
 * that changes the building calls back into OnPanelChange, which runs Show again with the stored
 * values. CenterOn takes the same path for another building, while Hide drops the building so that
 * late callbacks do nothing.
 */
#include "village/windows/upgrade_window.h"

#include <algorithm>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "village/building_view_controller.h"
#include "village/location_visual_controller.h"
#include "village/windows/assign_window.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

void UpgradeWindow::Init() {
    node()->SetActive(false);
}

bool UpgradeWindow::IsShown() const {
    return node()->ActiveSelf();
}

void UpgradeWindow::Hide() {
    // Balance and player are kept, since CenterOn passes them on to Show.
    building = nullptr;
    buildingInfo = nullptr;
    node()->SetActive(false);
}

void UpgradeWindow::GatherPanels() {
    // Panels are collected once, on the first Show that finds some; children added to the parent
    // afterwards are not noticed.
    if (!panels.empty() || parts.panelsParent == nullptr) return;
    for (int i = 0; i < parts.panelsParent->ChildCount(); ++i) {
        if (auto* panel = parts.panelsParent->GetChild(i)->GetComponent<UpgradeWindowPanel>()) panels.push_back(panel);
    }
}

void UpgradeWindow::Show(const Balance* balance, Player* player, const std::string& slotId, cv::Building* building,
                         const BuildingInfo* buildingInfo) {
    // Another building: close first, so the window comes in afresh.
    if (building != this->building) node()->SetActive(false);
    this->balance = balance;
    this->player = player;
    // OnPanelChange passes this very field in by reference; assigning a string to itself leaves it
    // intact.
    this->slotId = slotId;
    this->building = building;
    this->buildingInfo = buildingInfo;
    // Every panel reads the building and the player; without them there is nothing to show.
    if (buildingInfo == nullptr || building == nullptr || player == nullptr) return;

    // Texts and icon belong to the kind of building, not the slot: "quarry_2" gives "quarry".
    // Without an underscore the whole id is the key.
    const std::string key = slotId.substr(0, slotId.find('_'));
    if (parts.icon != nullptr) parts.icon->SetIcon(key);
    if (parts.titleValue != nullptr) parts.titleValue->SetText(Localizator::Get(key));
    if (parts.descValue != nullptr) parts.descValue->SetText(Localizator::Get(key + "_desc"));

    // The 0 is an offset from the building's present rank, not a rank number; the build panel asks
    // for 1 to get the next one.
    const BuildingRankInfo* rank = BuildingHelper::GetRank(*building, *buildingInfo, 0);
    const bool ranked = rank != nullptr && rank->Rank != 0;
    if (ranked && parts.rankValue != nullptr) parts.rankValue->SetText(Format("Rank {0}", rank->Rank));
    if (parts.rankHolder != nullptr) parts.rankHolder->SetActive(ranked);

    const bool takesWorkers = rank != nullptr && rank->MaxWorkers > 0 && rank->Rank > 0;
    if (parts.assignPanel != nullptr) parts.assignPanel->SetActive(takesWorkers);
    if (parts.assignLabel != nullptr) {
        // With no rank record the worker count stands in for the maximum, so 3 workers read "3/3".
        parts.assignLabel->SetText(
            Format("{0}/{1}", building->Workers(), rank != nullptr ? rank->MaxWorkers : building->Workers()));
    }

    GatherPanels();
    // The window's own handler: a panel's change rebuilds whatever building is shown then.
    auto onChange = [this](UpgradeWindowPanel* panel) { OnPanelChange(panel); };
    for (UpgradeWindowPanel* panel : panels) {
        if (panel->CanBeShown(player, building, buildingInfo)) {
            panel->Init(balance, player, building, buildingInfo, onChange);
        } else {
            panel->Hide();
        }
    }

    // Must be read before the node is switched on. It is also false when another building was
    // closed at the top, so that one starts at the top, while a rebuild after a panel's action
    // keeps the player's scroll position.
    const bool wasShown = node()->ActiveSelf();
    node()->SetActive(true);
    FitSheet();
    // A building opened afresh starts at the top of its panels.
    if (!wasShown && parts.scroll != nullptr) {
        parts.scroll->StopMovement();
        parts.scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void UpgradeWindow::OnPanelChange(UpgradeWindowPanel*) {
    if (!IsShown() || building == nullptr) return;
    Show(balance, player, slotId, building, buildingInfo);
}

void UpgradeWindow::OnAssignClick() {
    const Balance* shownBalance = balance;
    Player* shownPlayer = player;
    Hide();
    if (assignWindow != nullptr) assignWindow->Show(shownBalance, shownPlayer);
}

void UpgradeWindow::CenterOn(const std::string& requiredSlotId) {
    if (visualController == nullptr) return;
    BuildingViewController* view = visualController->FindView(requiredSlotId);
    if (view == nullptr) return;
    visualController->Center(view->node(), 1.0f);
    Show(balance, player, view->SlotId(), view->Building(), view->BuildingInfo());
}

void UpgradeWindow::FitSheet() {
    if (parts.sheet == nullptr || parts.viewport == nullptr || parts.panelsParent == nullptr) return;
    const RectTransform* root = node()->GetRectTransform();
    const RectTransform* content = parts.panelsParent->GetRectTransform();
    if (root == nullptr || content == nullptr) return;
    // The workers row takes up height only while it is active, so Show has to switch it before
    // this runs.
    const float assign = parts.assignPanel != nullptr && parts.assignPanel->ActiveSelf() ? parts.assignHeight : 0.0f;
    const float fixed = parts.headerHeight + assign + parts.bottomPadding;
    // Never below the fixed parts, so the room left for the panels cannot turn negative.
    const float maxHeight = std::max(fixed, root->Height() * parts.maxHeightShare);
    const float contentHeight = LayoutUtility::GetPreferredSize(content, 1);
    // For example, with fixed parts of 320 and a limit of 1152, panels of 400 fit and the sheet
    // becomes 720. Panels of 1000 are cut to a view of 832, the sheet stops at 1152 and the rest
    // scrolls.
    const float viewHeight = std::max(0.0f, std::min(contentHeight, maxHeight - fixed));
    parts.viewport->SetAnchoredPositionY(-(parts.headerHeight + assign));
    parts.viewport->SetHeight(viewHeight);
    parts.sheet->SetHeight(fixed + viewHeight);
}

void UpgradeWindow::LateUpdate(float) {
    // Panels set their preferred heights themselves, so the sheet is measured again each frame.
    FitSheet();
}

}  // namespace cv
