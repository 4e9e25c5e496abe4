// Paths to a village, a slot and an upgrade or rank of its building: "this/sawmill_1/rank".
#include "economy/player.h"

namespace cv {

// Resolves the parts from left to right and stops at the first that is empty or not found, leaving
// the later fields unset. Parts tells how far it got, not how many parts the path has: with an
// unknown village, "x/y/rank" ends with 2. Parts after the third are ignored.
std::optional<Player::PathInfo> Player::GetPathInfo(std::string_view path) {
    if (IsBlank(path)) return std::nullopt;
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t slash = path.find('/');
        // The lookups below compare exactly, so ids stored with capitals are not found.
        parts.push_back(ToLowerInvariant(TrimView(path.substr(0, slash))));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (IsBlank(parts[0])) return std::nullopt;

    PathInfo info;
    info.Parts = 1;
    info.Location = parts[0] == "this" ? CurrentLocation() : GetLocation(parts[0]);
    if (parts.size() == 1) return info;

    info.Parts = 2;
    if (parts[1].empty() || !info.Location) return info;
    info.LocationSlot = info.Location->GetSlot(parts[1]);
    if (parts.size() == 2) return info;

    info.Parts = 3;
    if (!info.LocationSlot || parts[2].empty() || !info.LocationSlot->Building) return info;
    const cv::Building& building = *info.LocationSlot->Building;
    // Tested before the upgrades, so an upgrade of type "rank" could not be reached.
    if (parts[2] == "rank") {
        info.Upgrade = KeyValueItem("rank", static_cast<float>(building.Rank()));
        return info;
    }
    for (const auto& item : building.Upgrades()) {
        if (item.Type == parts[2]) {
            info.Upgrade = item;
            break;
        }
    }
    return info;
}

}  // namespace cv
