#pragma once
// A house: it gives the village its workers, and every minute they eat from the purse.
#include <string>

#include "economy/logic/building_logic.h"

namespace cv {

class HouseBuildingLogic : public BuildingLogic {
public:
    static constexpr float MealSeconds = 60.0f;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnUpdate25() override {}
    void OnDestroy() override {}
    std::string GetId() const override { return "HouseBuildingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList* has, std::int64_t earnSeconds,
                                                  std::int64_t spendSeconds) override;

private:
    // What the house eats in one meal: its capacity (not the workers assigned) times the ration
    // per worker, which grows with the village level.
    float MealAmount() const;

    std::string resourceId;
};

}  // namespace cv
