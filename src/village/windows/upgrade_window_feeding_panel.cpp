/*
 * Shows what workers eat per minute for one worker, for this house and for the current location.
 * Rate gives the food per worker, and the other two figures multiply it by the head counts from
 * WorkersOf and LocationWorkers. While the panel is enabled, its food is also registered with
 * VisibleResourceHelper. Show and OnEnable may come in either order, since Show renews a
 * registration that already exists.
 */
#include "village/windows/upgrade_window_feeding_panel.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/rounding.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv {
namespace {

int WorkersOf(const Building& building, const BuildingInfo& info) {
    // Rounds to the nearest whole worker with ties going to the even number, so 2.5 gives 2 and
    // 3.5 gives 4. A negative value counts as none.
    return std::max(0, RoundHalfToEven(BuildingHelper::GetVariableValue(building, info, "workers", 0.0f, true)));
}

}  // namespace

void UpgradeWindowFeedingPanel::SetParts(std::vector<Image*> icons, Text* perWorker, Text* perBuilding,
                                         Text* perLocation) {
    this->icons = std::move(icons);
    this->perWorker = perWorker;
    this->perBuilding = perBuilding;
    this->perLocation = perLocation;
}

bool UpgradeWindowFeedingPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    return building->Rank() > 0 && buildingInfo->Variables.ContainsKey("workers");
}

float UpgradeWindowFeedingPanel::Rate(Player* player, const BuildingInfo& buildingInfo) {
    // The first village's first house feeds its cats for free.
    const float base = buildingInfo.Id() == "house_1_1" ? 0.0f : 2.0f;
    const Location* location = player != nullptr ? player->CurrentLocation() : nullptr;
    // Location levels count from 0, hence the added 1: at level 2 a base of 2 becomes 6 per
    // worker. Without a player or a location the factor is 1.
    return base * static_cast<float>(location != nullptr ? location->Level + 1 : 1);
}

// Takes the kinds of house from the balance's entry for this location and the standing houses from
// the player's slots. A location that the balance does not list counts 0 workers.
int UpgradeWindowFeedingPanel::LocationWorkers() const {
    Location* location = player->CurrentLocation();
    if (location == nullptr || balance == nullptr) return 0;
    const LocationInfo* info = nullptr;
    for (const auto& candidate : balance->Locations) {
        if (candidate != nullptr && candidate->Id == location->Id) {
            info = candidate.get();
            break;
        }
    }
    if (info == nullptr) return 0;
    int total = 0;
    // Each kind of house once: two slots of the same kind would otherwise count its houses twice.
    std::set<const BuildingInfo*> counted;
    for (const LocationSlotInfo& slot : info->Slots) {
        const BuildingInfo* kind = slot.BuildingInfo;
        // The insert both tests and records: second is false for a kind already seen. It comes
        // last, so only kinds with workers enter the set.
        if (kind == nullptr || !kind->Variables.ContainsKey("workers") || !counted.insert(kind).second) continue;
        for (const auto& playerSlot : location->Slots) {
            const cv::Building* house = playerSlot != nullptr ? playerSlot->Building.get() : nullptr;
            // Houses are matched to their kind by id, and each one adds the workers of its own
            // state, so two houses of one kind may add different numbers.
            if (house != nullptr && house->Id() == kind->Id()) total += WorkersOf(*house, *kind);
        }
    }
    return total;
}

void UpgradeWindowFeedingPanel::Show() {
    const std::optional<std::string> food =
        BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "resource", std::nullopt);
    const bool hasFood = food.has_value() && !food->empty();
    if (hasFood && resourceList.Count() == 0) resourceList.Add(*food, 0.0f);
    for (Image* icon : icons) {
        if (icon == nullptr) continue;
        // A missing or empty resource name hides the icons, so none keeps showing the food of an
        // earlier building.
        icon->node()->SetActive(hasFood);
        if (hasFood) icon->SetIcon(*food);
    }

    const float rate = Rate(player, *buildingInfo);
    if (perWorker != nullptr) perWorker->SetText(Format("{0:F0}/min", rate));
    if (perBuilding != nullptr) {
        // At a rate of 6, a house with 4 workers reads 24/min.
        perBuilding->SetText(Format("{0:F0}/min", rate * static_cast<float>(WorkersOf(*building, *buildingInfo))));
    }
    if (perLocation != nullptr) perLocation->SetText(Format("{0}/min", rate * static_cast<float>(LocationWorkers())));

    // The panel may already be registered with an older list. Unregister has to run first, because
    // Register overwrites the copy that the removal needs.
    if (isRegistered) {
        Unregister();
        Register();
    }
}

void UpgradeWindowFeedingPanel::Register() {
    // Unregister removes this copy and not resourceList, so the removal matches what was added
    // even if Show has changed the list since.
    registered = resourceList;
    VisibleResourceHelper::AddResource(registered);
    isRegistered = true;
}

void UpgradeWindowFeedingPanel::Unregister() {
    // The flag makes a repeated call harmless: each registration is removed once.
    if (!isRegistered) return;
    VisibleResourceHelper::RemoveResource(registered);
    isRegistered = false;
}

void UpgradeWindowFeedingPanel::OnEnable() {
    // If this runs before the first Show, the list is still empty; Show then registers again with
    // the food.
    if (!isRegistered) Register();
}

void UpgradeWindowFeedingPanel::OnDisable() {
    Unregister();
}

}  // namespace cv
