/*
 * Validates the layout files of a data folder in two passes that report into one Diagnostics. The
 * first pass starts from the balance, loading the file named after each location's id and checking
 * it against that location. The second starts from the folder and looks for files whose id the
 * balance doesn't know.
 */
#include "village/layout/location_layout_files.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "economy/game_data.h"
#include "engine/assets/assets.h"
#include "shell/data_files.h"
#include "village/layout/location_layout_checks.h"
#include "village/layout/location_layout_loader.h"

namespace cv {
namespace {

std::string LayoutFileName(const std::string& id) {
    return std::string(LocationLayoutFolder) + "/" + id + ".json";
}

void CheckOne(const std::string& dataDir, const LocationInfo& location, const IconMap* icons, Diagnostics& out) {
    const std::string file = DataFilePath(dataDir, LayoutFileName(location.Id));
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        out.Error(file, "", "no layout for location " + location.Id);
        return;
    }
    LocationLayoutLoadResult loaded = LoadLocationLayout(*text, file);
    // Appended even when loading succeeded, because a layout with only warnings is still returned.
    out.Append(loaded.Diagnostics);
    // Layout is empty after any error, so Ok() must hold before the dereference.
    if (loaded.Ok()) CheckLocationLayout(*loaded.Layout, location, icons, file, out);
}

}  // namespace

std::vector<std::string> LayoutIdsIn(const std::filesystem::path& dataDir) {
    std::vector<std::string> ids;
    std::error_code ec;
    // With an error code, a missing folder gives the end iterator instead of an exception, so the
    // loop is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / LocationLayoutFolder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            ids.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the warnings in a stable order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void CheckLocationLayoutFiles(const std::string& dataDir, const Balance& balance, const IconMap* icons,
                              Diagnostics& out) {
    std::vector<const LocationInfo*> locations;
    for (const auto& village : balance.Locations) locations.push_back(village.get());
    if (balance.Castle) locations.push_back(balance.Castle.get());
    for (const LocationInfo* location : locations) CheckOne(dataDir, *location, icons, out);

    for (const std::string& id : LayoutIdsIn(dataDir)) {
        if (balance.FindLocation(id) == nullptr) {
            out.Warning(DataFilePath(dataDir, LayoutFileName(id)), "",
                        "no location " + id + " in the balance; this layout is never shown");
        }
    }
}

}  // namespace cv
