/*
 * Compares a loaded layout with the balance and the icon map and writes what it finds to the
 * diagnostics, without changing the layout or stopping at the first problem. Missing views,
 * missing rank art and bad links are errors; views the screen hides, isolated waypoints and
 * unknown icons are warnings. The checks do not depend on one another, so their order just sets
 * the order of the messages. The highest rank of a slot is worked out here too, and the preview
 * scene uses the same function.
 */
#include "village/layout/location_layout_checks.h"

#include <algorithm>
#include <map>
#include <set>

#include "economy/game_data.h"
#include "engine/assets/icon_map.h"

namespace cv {
namespace {

const LocationSlotInfo* FindSlot(const LocationInfo& location, const std::string& slotId) {
    for (const LocationSlotInfo& slot : location.Slots) {
        if (slot.Id == slotId) return &slot;
    }
    return nullptr;
}

// Keeps references to everything it is given, the file name included, so it must not outlive the
// call that makes it.
class LayoutChecker {
  public:
    LayoutChecker(const LocationLayout& layout, const LocationInfo& location, const IconMap* icons,
                  const std::string& file, Diagnostics& out)
        : layout(layout), location(location), icons(icons), file(file), out(out) {}

    void Run() {
        CheckSlots();
        for (std::size_t i = 0; i < layout.Buildings.size(); ++i) CheckRankCoverage(i);
        CheckWaypoints();
        CheckIcons();
    }

  private:
    // Compares both ways: first each view against the slots, then each slot against the views
    // found. A repeated slot id is reported as a duplicate and not tested against the balance
    // again.
    void CheckSlots() {
        std::map<std::string, std::size_t> firstView;
        for (std::size_t i = 0; i < layout.Buildings.size(); ++i) {
            const std::string& slotId = layout.Buildings[i].SlotId;
            const std::string path = FieldPath(IndexPath("Buildings", i), "SlotId");
            // A failed emplace leaves the earlier entry in place, so a second and a third view of
            // one slot both name the first.
            const auto [at, added] = firstView.emplace(slotId, i);
            if (!added) {
                out.Error(
                    file, path,
                    "slot \"" + slotId + "\" already has a building view (" + IndexPath("Buildings", at->second) + ")");
            } else if (FindSlot(location, slotId) == nullptr) {
                out.Warning(file, path,
                            "slot \"" + slotId + "\" is not a slot of " + location.Id +
                                " in the balance; the village screen hides this view");
            }
        }
        for (const LocationSlotInfo& slot : location.Slots) {
            if (firstView.count(slot.Id) == 0) {
                out.Error(file, "Buildings", "no building view for slot \"" + slot.Id + "\" of " + location.Id);
            }
        }
    }

    // Art at every rank 0..max, and scaffolding for every construction (to ranks 1..max).
    void CheckRankCoverage(std::size_t index) {
        const LayoutBuildingView& view = layout.Buildings[index];
        // CheckSlots has already warned about such a view, and without a slot there is no maximum
        // rank to test against.
        if (FindSlot(location, view.SlotId) == nullptr) return;
        const int maxRank = MaxRankOf(location, view.SlotId);
        const std::string path = FieldPath(IndexPath("Buildings", index), "RankPieces");
        // With a maximum of 2, this loop asks for art at ranks 0, 1 and 2, and the next one for
        // constructions from 0 and from 1. Construction pieces cannot satisfy this loop, since
        // they hide when nothing is being built.
        for (int rank = 0; rank <= maxRank; ++rank) {
            const bool shown = std::any_of(view.RankPieces.begin(), view.RankPieces.end(),
                                           [rank](const LayoutRankPiece& p) { return p.ShownAt(rank, false); });
            if (!shown) out.Error(file, path, "no piece shows the building at rank " + std::to_string(rank));
        }
        for (int rank = 0; rank < maxRank; ++rank) {
            // The flag is tested as well because an ordinary piece also stays visible during a
            // construction and would pass for scaffolding.
            const bool shown = std::any_of(view.RankPieces.begin(), view.RankPieces.end(),
                                           [rank](const auto& p) { return p.OnlyWhileBuild && p.ShownAt(rank, true); });
            if (!shown) {
                out.Error(file, path,
                          "no OnlyWhileBuild piece shows the construction from rank " + std::to_string(rank) + " to " +
                              std::to_string(rank + 1));
            }
        }
    }

    void CheckWaypoints() {
        std::set<std::string> ids;
        // All ids are gathered first, so a link to a later waypoint is not taken for a missing
        // one.
        for (const LayoutWaypoint& w : layout.Waypoints) ids.insert(w.Id);
        std::set<std::string> linked;
        for (std::size_t i = 0; i < layout.Waypoints.size(); ++i) {
            const LayoutWaypoint& w = layout.Waypoints[i];
            const std::string links = FieldPath(IndexPath("Waypoints", i), "Links");
            for (std::size_t k = 0; k < w.Links.size(); ++k) {
                const std::string& target = w.Links[k];
                if (ids.count(target) == 0) {
                    out.Error(file, IndexPath(links, k), "no waypoint \"" + target + "\"");
                } else if (target == w.Id) {
                    out.Error(file, IndexPath(links, k), "a waypoint cannot link to itself");
                } else {
                    // Both ends are marked because links go both ways: if just A lists B, B is
                    // reached too. Broken links and self links mark nothing, so such a waypoint
                    // can also get the warning below.
                    linked.insert(w.Id);
                    linked.insert(target);
                }
            }
        }
        for (std::size_t i = 0; i < layout.Waypoints.size(); ++i) {
            if (linked.count(layout.Waypoints[i].Id) == 0) {
                out.Warning(file, FieldPath(IndexPath("Waypoints", i), "Links"),
                            "no link reaches waypoint \"" + layout.Waypoints[i].Id + "\"; a cat there stays put");
            }
        }
        // The builder makes no cats at all when the waypoint list is empty.
        if (layout.Cats.Count > 0 && layout.Waypoints.empty()) {
            out.Error(file, "Cats.Count", "walking cats need waypoints");
        }
    }

    void CheckIcon(const std::string& icon, const std::string& path) {
        // Without an icon map nothing can be looked up, so the check is skipped; an empty name is
        // passed over as well.
        if (icons == nullptr || icon.empty() || icons->Find(icon) != nullptr) return;
        out.Warning(file, path, "no icon \"" + icon + "\" in the icon map; it draws as the placeholder");
    }

    void CheckArt(const LayoutArt& art, const std::string& path) {
        CheckIcon(art.Icon, FieldPath(path, "Icon"));
        for (std::size_t i = 0; i < art.Children.size(); ++i) {
            // The path grows with each level, so a warning names the nested picture itself and not
            // just its piece.
            CheckArt(art.Children[i], IndexPath(FieldPath(path, "Children"), i));
        }
    }

    void CheckIcons() {
        for (std::size_t b = 0; b < layout.Buildings.size(); ++b) {
            const std::string pieces = FieldPath(IndexPath("Buildings", b), "RankPieces");
            for (std::size_t p = 0; p < layout.Buildings[b].RankPieces.size(); ++p) {
                CheckArt(layout.Buildings[b].RankPieces[p].Art, IndexPath(pieces, p));
            }
        }
        for (std::size_t i = 0; i < layout.Decorations.size(); ++i) {
            CheckIcon(layout.Decorations[i].Icon, FieldPath(IndexPath("Decorations", i), "Icon"));
        }
        for (std::size_t i = 0; i < layout.Cats.Icons.size(); ++i) {
            CheckIcon(layout.Cats.Icons[i], IndexPath("Cats.Icons", i));
        }
    }

    const LocationLayout& layout;
    const LocationInfo& location;
    const IconMap* icons;
    const std::string& file;
    Diagnostics& out;
};

}  // namespace

// Gives 0 for an unknown slot, a slot without building info or an empty rank list; the coverage
// check then asks for art at rank 0 alone. The ranks need no sorting: 1, 3, 2 gives 3.
int MaxRankOf(const LocationInfo& location, const std::string& slotId) {
    const LocationSlotInfo* slot = FindSlot(location, slotId);
    if (slot == nullptr || slot->BuildingInfo == nullptr) return 0;
    int maxRank = 0;
    for (const BuildingRankInfo& rank : slot->BuildingInfo->Ranks) maxRank = std::max(maxRank, rank.Rank);
    return maxRank;
}

void CheckLocationLayout(const LocationLayout& layout, const LocationInfo& location, const IconMap* icons,
                         const std::string& file, Diagnostics& out) {
    LayoutChecker(layout, location, icons, file, out).Run();
}

}  // namespace cv
