#pragma once
// What the game needs from an analytics service.
#include <string>
#include <variant>

namespace cv {

using AnalyticsValue = std::variant<std::string, int, float>;

// "5", "1.5", "village_1": floats in their shortest form that reads back the same.
std::string AnalyticsValueText(const AnalyticsValue& value);

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    // Marks the start of a session.
    virtual void GameStart() = 0;
    // An unlock event ("location", "village_2_ext_2"), with no extra data.
    virtual void FeatureUnlocked(const std::string& featureType, const std::string& featureName) = 0;
    // The value is attached to the events that follow.
    virtual void SetGlobalProperty(const std::string& name, const AnalyticsValue& value) = 0;
    // The player's current hard-currency balance.
    virtual void SetHardCurrency(int amount) = 0;
};

}  // namespace cv
