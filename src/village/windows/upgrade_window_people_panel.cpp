/*
 * Fills the seat icons from the building's "workers" variable and sizes the panel to the seats in
 * use. Show reads the inherited building and buildingInfo without a null check, so both must be
 * set before it runs. SetParts and SetHeights supply the nodes; without icons only the two numbers
 * are updated, and without a layout element the height stays as it was.
 */
#include "village/windows/upgrade_window_people_panel.h"

#include <algorithm>
#include <cmath>

#include "economy/building_helper.h"
#include "economy/rounding.h"
#include "engine/scene/node.h"
#include "engine/ui/layout_element.h"

namespace cv {

void UpgradeWindowPeoplePanel::SetParts(Node* icons) {
    this->icons = icons;
}

void UpgradeWindowPeoplePanel::SetHeights(LayoutElement* element, float heightBase, float heightPerRow, int perRow) {
    this->element = element;
    this->heightBase = heightBase;
    this->heightPerRow = heightPerRow;
    this->perRow = perRow;
}

bool UpgradeWindowPeoplePanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    return building->Rank() > 0 && buildingInfo->Variables.ContainsKey("workers");
}

void UpgradeWindowPeoplePanel::Show() {
    count = RoundHalfToEven(BuildingHelper::GetVariableValue(*building, *buildingInfo, "workers", 0.0f, true));
    // Without a "workers" upgrade there is no larger rank limit to show: the seats are the
    // workers the house holds now, all filled.
    const BuildingUpgradeInfoLevel* limit =
        BuildingHelper::GetMaxUpgradeLimitedByRank(*building, *buildingInfo, "workers");
    const float limitValue = limit != nullptr ? limit->Value() : 0.0f;
    // Taking the larger value keeps a seat for every worker held, even when the limit is lower.
    const float maxValue = std::max(static_cast<float>(count), limitValue);
    max = static_cast<int>(std::ceil(maxValue));
    if (icons == nullptr) return;
    int seats = 0;
    for (int i = 0; i < icons->ChildCount(); ++i) {
        Node* person = icons->GetChild(i);
        const bool shown = maxValue > static_cast<float>(i);
        person->SetActive(shown);
        if (Node* filled = person->GetChild(0)) filled->SetActive(i < count);
        seats += shown ? 1 : 0;
    }
    if (element != nullptr && perRow > 0) {
        // Rounds up to whole rows: 12 seats at 10 per row give (12 + 9) / 10 = 2. At least one row
        // is kept when no seat shows.
        const int rows = std::max(1, (seats + perRow - 1) / perRow);
        element->SetPreferredHeight(heightBase + heightPerRow * static_cast<float>(rows));
    }
}

}  // namespace cv
