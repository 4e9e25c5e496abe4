#pragma once
// Which resources matter right now: windows register the resources of the prices, products and
// rewards they show, and the top bars of those resources show while they are registered.
#include <set>
#include <string>

#include "common/event.h"

namespace cv {

class KeyValueList;

class VisibleResourceHelper {
  public:
    // Adds / removes every item's type (exact, case-sensitive key), then raises OnChanged.
    static void AddResource(const KeyValueList& list);
    static void RemoveResource(const KeyValueList& list);
    static bool IsVisible(const std::string& resourceId);
    static Event<>& OnChanged();
    // Tests: forgets every registration (subscribers stay).
    static void Reset();

  private:
    static std::set<std::string>& visibleResources();
};

}  // namespace cv
