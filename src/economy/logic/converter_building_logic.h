#pragma once
// A building that takes a material from the purse at the end of every production cycle and
// yields another resource for it (the plank mill turns wood into planks).
#include <string>

#include "economy/logic/building_logic.h"
#include "economy/logic/logic_subscription.h"

namespace cv {

class ConverterBuildingLogic : public BuildingLogic {
public:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnUpdate25() override;
    void OnDestroy() override;
    std::string GetId() const override { return "ConverterBuildingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList* has, std::int64_t earnSeconds,
                                                  std::int64_t spendSeconds) override;

private:
    void UpdateConverterDuration(Building& changed);
    // The seconds the village's stock of the material lasts, at most spendSeconds.
    std::int64_t MaterialSeconds(const ResourceList& has, std::int64_t spendSeconds,
                                 float& spendPerSecond) const;

    std::string resourceId;
    std::string materialId;
    float durationMultiplier = 1.0f;
    LogicSubscription<Building&> buildingChanged;
};

}  // namespace cv
