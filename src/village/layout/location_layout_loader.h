#pragma once
// Reads a village layout (data/Locations/<id>.json) from JSON text. Every problem names the file
// and the field ("Buildings[2].RankPieces[0].Condition"); unknown keys are warnings. A layout
// with any error is not returned.
#include <optional>
#include <string>
#include <string_view>

#include "economy/data/data_diagnostics.h"
#include "village/layout/location_layout.h"

namespace cv {

inline constexpr const char* LocationLayoutFolder = "Locations";

struct LocationLayoutLoadResult {
    std::optional<LocationLayout> Layout;  // none when there is any error
    cv::Diagnostics Diagnostics;

    bool Ok() const { return Layout.has_value(); }
};

// file only names the file in diagnostics.
LocationLayoutLoadResult LoadLocationLayout(std::string_view jsonText, const std::string& file);

// The layout asset "Locations/" + id from the game's data directory (Assets), or a result
// whose error says there is none.
LocationLayoutLoadResult LoadLocationLayoutAsset(const std::string& locationId);

}  // namespace cv
