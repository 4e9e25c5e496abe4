#pragma once
// A building that grants multipliers while it stands, to its own village or to every village;
// the factors grow with its rank and upgrades. Its text variables "target", "variable",
// "source" (and optionally "global") are parallel lists separated by "|".
#include <string>
#include <vector>

#include "economy/logic/building_logic.h"
#include "economy/logic/logic_subscription.h"
#include "economy/multipliers.h"

namespace cv {

class MultiplierBuildingLogic : public BuildingLogic {
public:
    struct MultiplierInfo {
        Multipliers::Multiplier Multiplier;
        bool ForLocation = true;  // false: player-wide
    };

    // What the building grants at its current rank and upgrade levels; empty when the lists are
    // missing or of different lengths. Made anew on every call and never stored.
    std::vector<MultiplierInfo> GetMultipliers() const;
    // Sets every granted multiplier in the player's registries; nothing below rank 1.
    void ApplyMultipliers();

    void OnCreate() override;
    void OnUpdate(float) override {}
    void OnUpdate25() override {}
    void OnDestroy() override;
    std::string GetId() const override { return "MultiplierBuildingLogic"; }
    std::optional<ResourceList> GetResourcesDelta(const ResourceList*, std::int64_t, std::int64_t) override {
        return std::nullopt;
    }

private:
    LogicSubscription<Building&> buildingChanged;
    LogicSubscription<KeyValueList&> upgradesChanged;
};

}  // namespace cv
