/*
 * Fills the next village's card and turns a tap on it into travel. Show stores the player and
 * village and re-arms the card; OnClick, reached from a pointer click or a direct call, uses them
 * to complete the present village and move the player on. The travelling flag lets one tap through
 * per Show.
 */
#include "village/windows/new_location_view.h"

#include "economy/game_data.h"
#include "economy/player.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/scene/node.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "localisation/localizator.h"

namespace cv {

void NewLocationView::Show(Player* value, const LocationInfo* info) {
    player = value;
    locationInfo = info;
    travelling = false;
    node()->SetActive(true);
    if (title != nullptr) title->SetText(info != nullptr ? Localizator::Get(info->Id) : std::string());
    if (sprites == nullptr) return;

    const int slots = sprites->ChildCount();
    // Slots are cleared first because the card is reused, and a village with fewer icons would
    // otherwise keep some from the last one.
    for (int i = 0; i < slots; ++i) sprites->GetChild(i)->SetActive(false);
    if (info == nullptr) return;
    // What the village brings, in the data's order: names without an icon are left out, and so
    // is whatever does not fit the slots.
    int next = 0;
    for (const std::string& name : info->NewContentNames()) {
        if (next >= slots) break;
        // Skipping happens before the slot index advances, so no gaps appear: if the second of
        // three names has no icon, the first and third take slots 0 and 1.
        if (Assets::Icons().Find(std::string(IconMap::PathPrefix) + name) == nullptr) continue;
        Node* slot = sprites->GetChild(next++);
        slot->SetActive(true);
        if (Image* image = slot->GetComponentInChildren<Image>(true)) image->SetIcon(name);
    }
}

void NewLocationView::Hide() { node()->SetActive(false); }

bool NewLocationView::IsShown() const { return node()->ActiveInHierarchy(); }

void NewLocationView::OnPointerClick(PointerEventData&) { OnClick(); }

void NewLocationView::OnClick() {
    if (travelling || player == nullptr || locationInfo == nullptr) return;
    // Refused taps leave the travelling flag unset, so the card still works once its canvas group
    // is interactable again.
    if (!CanvasGroup::InteractableAt(node())) return;
    travelling = true;
    TweenManager::Main().KillTarget(node(), true);
    DOPunchScale(node(), {0.05f, 0.05f, 0.0f}, 0.3f, 6);
    // The village left behind is done: from now on it pays its gold per day to the castle.
    if (Location* current = player->CurrentLocation()) current->IsCompleted = true;
    player->GoToLocation(locationInfo->Id, nullptr);
}

std::vector<std::string> NewLocationView::ShownIcons() const {
    std::vector<std::string> icons;
    if (sprites == nullptr) return icons;
    for (int i = 0; i < sprites->ChildCount(); ++i) {
        const Node* slot = sprites->GetChild(i);
        if (!slot->ActiveSelf()) continue;
        // An active slot without an image adds nothing, so the list can be shorter than the number
        // of active slots.
        if (const Image* image = slot->GetComponentInChildren<Image>(true)) icons.push_back(image->Icon());
    }
    return icons;
}

}  // namespace cv
