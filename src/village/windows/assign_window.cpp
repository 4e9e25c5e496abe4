/*
 * Lists the current location's buildings that take workers in a fixed set of prebuilt rows, and
 * counts the workers still free. Init gathers the rows and must run before Show can fill any. Show
 * recomputes everything from the player's data, fills rows in slot order and releases the rest. A
 * change in one row comes back through OnChange to Show, so every row gets its limits from the new
 * free count. The balance and player pointers are kept for that and must stay valid meanwhile.
 */
#include "village/windows/assign_window.h"

#include <algorithm>
#include <set>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/rounding.h"
#include "engine/scene/node.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "village/windows/assign_panel.h"

namespace cv {

void AssignWindow::SetParts(Text* free, Node* zero, Node* nonZero, Node* rowsParent) {
    freeLabel = free;
    zeroWorkers = zero;
    nonZeroWorkers = nonZero;
    panelsParent = rowsParent;
}

void AssignWindow::Init() {
    node()->SetActive(false);
    panels.clear();
    if (panelsParent == nullptr) return;
    for (int i = 0; i < panelsParent->ChildCount(); ++i) {
        // Looks at direct children alone; rows added later stay unknown until Init runs again.
        if (auto* panel = panelsParent->GetChild(i)->GetComponent<AssignPanel>()) panels.push_back(panel);
    }
}

// Capacity comes from built houses whose record has a "workers" variable, while the assigned total
// covers every building in the location. Missing data gives 0.
int AssignWindow::GetFreeWorkers(const Balance* balance, Player* player) {
    if (balance == nullptr || player == nullptr) return 0;
    Location* location = player->CurrentLocation();
    if (location == nullptr) return 0;

    int capacity = 0;
    for (const auto& info : balance->Locations) {
        if (info == nullptr || info->Id != location->Id) continue;
        // Each house counts once, even when several slots share one building record.
        std::set<const BuildingInfo*> counted;
        for (const LocationSlotInfo& slot : info->Slots) {
            const BuildingInfo* buildingInfo = slot.BuildingInfo;
            if (buildingInfo == nullptr || !buildingInfo->Variables.ContainsKey("workers")) continue;
            // The inner loop already visits every built house with this id. With two slots sharing
            // a record and two houses of 3, the first pass adds 6; a second would make it 12.
            if (!counted.insert(buildingInfo).second) continue;
            for (const auto& playerSlot : location->Slots) {
                const Building* building = playerSlot->Building.get();
                if (building == nullptr || building->Id() != buildingInfo->Id()) continue;
                capacity +=
                    RoundHalfToEven(BuildingHelper::GetVariableValue(*building, *buildingInfo, "workers", 0.0f, true));
            }
        }
        break;
    }

    int assigned = 0;
    for (const auto& playerSlot : location->Slots) {
        if (playerSlot->Building != nullptr) assigned += playerSlot->Building->Workers();
    }
    // More assigned than housed, say 6 against 4, reads as 0 free.
    return std::max(0, capacity - assigned);
}

void AssignWindow::Show(const Balance* balanceValue, Player* playerValue) {
    // Must be read before the node is activated below, or no call would count as an opening.
    const bool opening = !IsShown();
    balance = balanceValue;
    player = playerValue;
    const int free = GetFreeWorkers(balance, player);

    if (freeLabel != nullptr) freeLabel->SetText(Format("{0}", free));
    if (zeroWorkers != nullptr) zeroWorkers->SetActive(free <= 0);
    if (nonZeroWorkers != nullptr) nonZeroWorkers->SetActive(free > 0);

    std::size_t next = 0;
    Location* location = player != nullptr ? player->CurrentLocation() : nullptr;
    if (location != nullptr) {
        for (const auto& slot : location->Slots) {
            Building* building = slot->Building.get();
            if (building == nullptr || building->Info() == nullptr) continue;
            const BuildingRankInfo* rank = BuildingHelper::GetRank(*building, *building->Info(), 0);
            if (rank == nullptr || rank->MaxWorkers <= 0) continue;
            if (next >= panels.size()) break;  // the builder makes a row for every such building
            AssignPanel* panel = panels[next++];
            // Init goes first, since a row without a building ignores Show.
            panel->Init(building, [this] { OnChange(); });
            panel->Show(slot->Id, free);
            panel->node()->SetActive(true);
        }
    }
    shownRows = static_cast<int>(next);
    for (; next < panels.size(); ++next) {
        // Drops the building pointer and callback as well as the slot name, so a hidden row keeps
        // no hold on an earlier building.
        panels[next]->Release();
        panels[next]->node()->SetActive(false);
    }
    FitRows(opening);
    node()->SetActive(true);
    // Rows came and went: place them now, so whatever points at a row this frame (the tutorial's
    // hand, a tap) finds it where it will be drawn.
    if (panelsParent != nullptr && panelsParent->GetRectTransform() != nullptr)
        LayoutRebuilder::ForceRebuildLayoutImmediate(panelsParent->GetRectTransform());
}

// At least one row's height is kept, which leaves room for the noRows message. Three rows of 156
// with gaps of 14 take 468 + 28 = 496, and the chrome is added to that.
void AssignWindow::FitRows(bool opening) {
    // The sheet is as tall as the rows it shows, so the village stays in view above it.
    const int visible = std::clamp(shownRows, 1, std::max(1, sizing.maxVisibleRows));
    if (sizing.frame != nullptr) {
        const float rows =
            static_cast<float>(visible) * sizing.rowHeight + static_cast<float>(visible - 1) * sizing.rowSpacing;
        sizing.frame->SetHeight(sizing.chrome + rows);
    }
    if (sizing.noRows != nullptr) sizing.noRows->SetActive(shownRows == 0);
    if (sizing.scroll != nullptr) {
        sizing.scroll->SetVertical(shownRows > sizing.maxVisibleRows);
        // A redraw after a plus or minus click skips this, so the list stays where the player
        // scrolled it. Movement is stopped first, so leftover speed cannot carry the list off the
        // top again.
        if (opening && sizing.scroll->Content() != nullptr) {
            sizing.scroll->StopMovement();
            sizing.scroll->Content()->SetAnchoredPositionY(0.0f);  // opens on the first rows
        }
    }
}

void AssignWindow::Hide() {
    node()->SetActive(false);
}

void AssignWindow::OnChange() {
    Show(balance, player);
}

bool AssignWindow::IsShown() const {
    return node()->ActiveSelf();
}

AssignPanel* AssignWindow::PanelFor(const std::string& slotId) const {
    for (AssignPanel* panel : panels) {
        // Show puts the slot id on the content node, so that name is compared; a row without
        // content falls back to its own node. Hidden rows are passed over.
        const Node* content = panel->Content() != nullptr ? panel->Content() : panel->node();
        if (panel->node()->ActiveSelf() && content->Name() == slotId) return panel;
    }
    return nullptr;
}

}  // namespace cv
