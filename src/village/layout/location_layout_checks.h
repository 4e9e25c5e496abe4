#pragma once
// Checks of a loaded layout against the balance and the icon map: every slot of the location
// has exactly one building view, each view shows art at every rank its building can reach and
// while it is being built, waypoint links name waypoints, and every icon is in the map.
#include <string>

#include "economy/data/data_diagnostics.h"
#include "village/layout/location_layout.h"

namespace cv {

class IconMap;
struct LocationInfo;

// icons may be null (no icon checks). file names the layout in diagnostics.
void CheckLocationLayout(const LocationLayout& layout, const LocationInfo& location, const IconMap* icons,
                         const std::string& file, Diagnostics& out);

// The highest rank of the building on a slot of the location; 0 when the slot, its building or
// its rank entries are missing.
int MaxRankOf(const LocationInfo& location, const std::string& slotId);

}  // namespace cv
