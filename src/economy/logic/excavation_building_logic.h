#pragma once
// The excavation: while it is built, the mine is open.
#include "economy/logic/building_logic.h"
#include "economy/logic/logic_subscription.h"

namespace cv {

class ExcavationBuildingLogic : public BuildingLogic {
public:
    // The mine is open exactly while the excavation's rank is above 0, both ways.
    void UnlockMine(Building& excavation);

    void OnCreate() override;
    void OnUpdate(float) override {}
    void OnUpdate25() override {}
    void OnDestroy() override;
    std::string GetId() const override { return "ExcavationBuildingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList*, std::int64_t, std::int64_t) override {
        return std::nullopt;
    }

private:
    LogicSubscription<Building&> buildingChanged;
};

}  // namespace cv
