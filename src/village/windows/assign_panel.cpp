/*
 * Shows one building's workers in a row and changes them one at a time. Init binds the building
 * and a callback, and Show, which does nothing before that, works out the limits and fills the
 * widgets. A click writes straight to the building and then runs the callback; the row redraws
 * itself only when that leads to another Show.
 */
#include "village/windows/assign_panel.h"

#include <algorithm>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "village/widgets/holdable_button.h"

namespace cv {

void AssignPanel::SetParts(Image* iconImage, Text* titleText, Node* workersHolder, Text* amount, HoldableButton* plus,
                           HoldableButton* minus) {
    icon = iconImage;
    title = titleText;
    workers = workersHolder;
    amountLabel = amount;
    plusButton = plus;
    minusButton = minus;
}

void AssignPanel::SetContent(Node* value) {
    content = value;
    // Remembered at wiring time, before Show renames the node to a slot id.
    contentName = value != nullptr ? value->Name() : std::string();
}

void AssignPanel::Release() {
    building = nullptr;
    onChange = nullptr;
    if (content != nullptr) content->SetName(contentName);
}

void AssignPanel::Init(cv::Building* value, std::function<void()> onChangeCallback) {
    building = value;
    onChange = std::move(onChangeCallback);
}

Node* AssignPanel::PlusButton() const {
    return plusButton != nullptr ? plusButton->node() : nullptr;
}

void AssignPanel::Show(const std::string& slotId, int freeWorkers) {
    if (building == nullptr) return;
    currentWorkers = building->Workers();
    const BuildingRankInfo* rank =
        building->Info() != nullptr ? BuildingHelper::GetRank(*building, *building->Info(), 0) : nullptr;
    // Without rank data the limit becomes the present count, which disables plus.
    maxWorkersByRank = rank != nullptr ? rank->MaxWorkers : currentWorkers;
    // The building's own workers are already taken off the free count, so they are added back.
    // With a rank limit of 5, 2 workers here and 1 free, the limit is min(5, 3) = 3.
    maxAllowedWorkers = std::min(maxWorkersByRank, freeWorkers + currentWorkers);

    if (content != nullptr) content->SetName(slotId);
    // "farm_2" gives "farm"; an id without an underscore is used whole.
    const std::string key = slotId.substr(0, slotId.find('_'));
    if (icon != nullptr) icon->SetIcon(key);
    if (title != nullptr) title->SetText(Localizator::Get(key));
    if (amountLabel != nullptr) amountLabel->SetText(Format("{0}/{1}", currentWorkers, maxWorkersByRank));
    if (minusButton != nullptr) minusButton->SetInteractable(currentWorkers > 0);
    if (plusButton != nullptr) plusButton->SetInteractable(currentWorkers < maxAllowedWorkers);

    if (workers != nullptr) {
        const int required = building->Info() != nullptr ? building->Info()->WorkerRequired : 0;
        for (int i = 0; i < workers->ChildCount(); ++i) {
            Node* workerIcon = workers->GetChild(i);
            // With 4 required and 2 working, icons 0 and 1 are filled, 2 and 3 empty, and the rest
            // hidden.
            workerIcon->SetActive(i < required);
            if (Node* empty = workerIcon->GetChild(0)) empty->SetActive(i >= currentWorkers);
            if (Node* filled = workerIcon->GetChild(1)) filled->SetActive(i < currentWorkers);
        }
    }
}

// The limit is the one from the last Show, so a held button relies on the callback to refresh it
// between steps.
void AssignPanel::OnPlusClick() {
    if (building == nullptr) return;
    // A building already above its limit (the houses lost capacity) is never lowered by plus.
    const int next = std::min(maxAllowedWorkers, building->Workers() + 1);
    if (next > building->Workers()) building->SetWorkers(next);
    NotifyChange();
}

void AssignPanel::OnMinusClick() {
    if (building == nullptr) return;
    building->SetWorkers(std::max(0, building->Workers() - 1));
    NotifyChange();
}

void AssignPanel::NotifyChange() {
    // A copy: the window's rebuild hands this row a new callback while the old one runs.
    const std::function<void()> callback = onChange;
    if (callback) callback();
}

}  // namespace cv
