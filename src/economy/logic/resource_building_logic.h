#pragma once
// A building that yields a resource at the end of every production cycle (the sawmill, the farm).
#include <string>

#include "economy/logic/building_logic.h"
#include "economy/logic/logic_subscription.h"

namespace cv {

class ResourceBuildingLogic : public BuildingLogic {
public:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnUpdate25() override;
    void OnDestroy() override;
    std::string GetId() const override { return "ResourceBuildingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList* has, std::int64_t earnSeconds,
                                                  std::int64_t spendSeconds) override;

private:
    void UpdateDuration(Building& changed);

    std::string resourceId;
    float durationMultiplier = 1.0f;
    LogicSubscription<Building&> buildingChanged;
};

}  // namespace cv
