#pragma once
// The castle's throne: when the castle's away earnings are worked out, it pays the gold the
// throne and every completed village have earned per day since their last collection.
#include "economy/logic/building_logic.h"

namespace cv {

class CastleThroneLogic : public BuildingLogic {
public:
    void OnCreate() override {}
    void OnUpdate(float) override {}
    void OnUpdate25() override {}
    void OnDestroy() override {}
    std::string GetId() const override { return "CastleThroneLogic"; }
    // "gold" only; the arguments are not used: the gold accrues on the game clock, not over the
    // capped away time. Collecting moves the collection stamps, so the same span is paid once.
    std::optional<ResourceList> GetResourcesDelta(const ResourceList* has, std::int64_t earnSeconds,
                                                  std::int64_t spendSeconds) override;

private:
    float CalculateResourceBetweenDates(std::int64_t from, std::int64_t to, float perDayValue) const;
    // Pays the span from the stamp to now and moves the stamp on.
    float Collect(std::int64_t& lastCollected, std::int64_t now, float perDayValue) const;
};

}  // namespace cv
