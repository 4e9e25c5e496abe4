/*
 * Keeps one process-wide set of resource ids and an event that tells listeners when a list has
 * been added to it or removed from it.
 */
#include "village/widgets/visible_resource_helper.h"

#include "economy/key_value_list.h"

namespace cv {

std::set<std::string>& VisibleResourceHelper::visibleResources() {
    static std::set<std::string> set;
    return set;
}

Event<>& VisibleResourceHelper::OnChanged() {
    static Event<> event;
    return event;
}

void VisibleResourceHelper::AddResource(const KeyValueList& list) {
    for (const KeyValueItem& item : list) visibleResources().insert(item.Type);
    OnChanged()();
}

// The set keeps no count per type: one removal hides a resource however many lists added it.
void VisibleResourceHelper::RemoveResource(const KeyValueList& list) {
    for (const KeyValueItem& item : list) visibleResources().erase(item.Type);
    OnChanged()();
}

bool VisibleResourceHelper::IsVisible(const std::string& resourceId) {
    return visibleResources().contains(resourceId);
}

void VisibleResourceHelper::Reset() { visibleResources().clear(); }

}  // namespace cv
