#pragma once
// The behaviour of decorative buildings and of any behaviour name the game does not know.
#include "economy/logic/building_logic.h"

namespace cv {

class EmptyBuildingLogic : public BuildingLogic {
public:
    void OnCreate() override {}
    void OnUpdate(float) override {}
    void OnUpdate25() override {}
    void OnDestroy() override {}
    std::string GetId() const override { return "EmptyBuildingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList*, std::int64_t, std::int64_t) override {
        return std::nullopt;
    }
};

}  // namespace cv
