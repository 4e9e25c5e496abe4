/*
 * Turns recorded playthroughs into Markdown: a full report for one run and a summary over several
 * seeds. VillageTotals folds the level records into one sum per village, and CheckAims, the
 * village table and the seed summary work from those sums, so a change there shows in all three.
 * CheckAims pairs each verdict with a finished sentence; the report prints them as a list, while
 * the summary keeps the failed ones. Nothing is kept between calls.
 */
#include "pacing_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "dead_end_watch.h"

namespace cv::playthrough {

namespace {

// The income column lists these in this order; other resources follow them.
const char* const villageResources[] = {"wood", "stone", "plank", "wheat", "brick"};

// The star in the format takes the precision from the argument. snprintf stays within the buffer,
// so a text over 47 characters is cut off.
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string IncomeText(const ResourceList& income) {
    std::string text;
    for (const char* resource : villageResources) {
        // A resource that is listed with zero income still prints, as "wood 0.0"; one that is
        // absent is left out.
        if (!income.ContainsKey(resource) && income.Get(resource) == 0.0f) continue;
        if (!text.empty()) text += " ";
        text += std::string(resource) + " " + Fixed(income.Get(resource), 1);
    }
    // The second pass adds what the fixed list did not cover, in the order of the income list.
    // Names are compared without case, so "Wood" counts as covered, and the "time" entry is
    // dropped.
    for (const auto& item : income) {
        bool village = false;
        for (const char* resource : villageResources) village = village || EqualsIgnoreCase(item.Type, resource);
        if (village || EqualsIgnoreCase(item.Type, "time")) continue;
        if (!text.empty()) text += " ";
        text += item.Type + " " + Fixed(item.Value, 1);
    }
    return text.empty() ? "-" : text;
}

// Table cells must not break the row.
std::string Cell(std::string text) {
    std::replace(text.begin(), text.end(), '|', '/');
    return text;
}

}  // namespace

std::string Minutes(double seconds) {
    return Fixed(seconds / 60.0, 1);
}

std::string WallClock(double seconds) {
    return DeadEndWatch::Duration(seconds);
}

// Groups by village name with a linear search, so levels of one village need not be adjacent and
// the totals stay in order of first appearance.
std::vector<VillageTotal> VillageTotals(const PlaythroughResult& result) {
    std::vector<VillageTotal> totals;
    for (const auto& level : result.Levels) {
        auto found =
            std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.Village == level.Village; });
        if (found == totals.end()) {
            VillageTotal total;
            total.Village = level.Village;
            // Starts true because each level is ANDed in below: one unfinished level turns it
            // false for good.
            total.Completed = true;
            totals.push_back(std::move(total));
            // push_back may have moved the storage, so the old iterator must not be used again;
            // this points at the new entry.
            found = totals.end() - 1;
        }
        found->ActiveSeconds += level.ActiveSeconds;
        found->WallSeconds += level.WallSeconds;
        ++found->Levels;
        found->Completed = found->Completed && level.Completed;
        // The strict comparison keeps the first of equal waits. A village that never waited keeps
        // an empty LongestWaitWhere, which CheckAims tests before adding it to its text.
        if (level.LongestWait > found->LongestWait) {
            found->LongestWait = level.LongestWait;
            found->LongestWaitWhere = "level " + std::to_string(level.Level) + ": " + level.LongestWaitWhat;
        }
    }
    return totals;
}

// The dead end and the end of the game are checked even for a result without levels; the checks
// after them need at least one village.
std::vector<AimCheck> CheckAims(const PlaythroughResult& result, const PacingAims& aims) {
    std::vector<AimCheck> checks;
    checks.push_back({!result.Dead, result.Dead ? "no dead end: " + result.Dead->ToString() : "no dead end"});
    checks.push_back({result.ReachedEnd, result.ReachedEnd ? "the last village's last level was collected"
                                                           : "the last village's last level was not reached"});
    const auto totals = VillageTotals(result);
    if (!totals.empty()) {
        const double minutes = totals.front().ActiveSeconds / 60.0;
        const bool done = totals.front().Completed;
        // Both bounds are inclusive and tested on the unrounded minutes: 1500 s is exactly 25 and
        // passes, while 1501 s fails although the text also shows 25.0.
        checks.push_back({done && minutes >= aims.FirstVillageMinMinutes && minutes <= aims.FirstVillageMaxMinutes,
                          totals.front().Village + " takes " + Fixed(minutes, 1) + " min of active play (aim " +
                              Fixed(aims.FirstVillageMinMinutes, 0) + " to " + Fixed(aims.FirstVillageMaxMinutes, 0) +
                              " min)" + (done ? "" : ", not finished")});
    }
    for (std::size_t i = 1; i < totals.size(); ++i) {
        // An unfinished village has only part of its time recorded, so it gets no line for its
        // length.
        if (!totals[i].Completed) continue;
        const bool longer = totals[i].ActiveSeconds > totals[i - 1].ActiveSeconds;
        checks.push_back({longer, totals[i].Village + " takes " + Minutes(totals[i].ActiveSeconds) +
                                      " min of active play, " + (longer ? "longer" : "not longer") + " than " +
                                      totals[i - 1].Village + " (" + Minutes(totals[i - 1].ActiveSeconds) + " min)"});
    }
    // Unfinished villages count here too, since a long wait has already happened whether or not
    // the village was completed. The default limit of 180 s still passes at exactly 3 minutes.
    for (std::size_t i = 0; i < totals.size() && static_cast<int>(i) < aims.EarlyVillages; ++i) {
        const bool short_ = totals[i].LongestWait <= aims.MaxEarlyWaitSeconds;
        checks.push_back({short_, totals[i].Village + " longest wait with nothing to do " +
                                      Fixed(totals[i].LongestWait / 60.0, 1) + " min (aim at most " +
                                      Fixed(aims.MaxEarlyWaitSeconds / 60.0, 0) + " min)" +
                                      (totals[i].LongestWaitWhere.empty() ? "" : ", " + totals[i].LongestWaitWhere)});
    }
    return checks;
}

// An empty list passes, but CheckAims never returns one.
bool AllPass(const std::vector<AimCheck>& checks) {
    return std::all_of(checks.begin(), checks.end(), [](const AimCheck& check) { return check.Pass; });
}

std::string FormatReport(const PlaythroughResult& result, const PacingAims& aims, const ReportContext& context) {
    std::ostringstream out;
    out << "# Cat Village pacing report\n\n";
    // The description of sittings and absences is fixed text, taken neither from the result nor
    // from the aims, so it has to be edited by hand when the play schedule changes.
    out << "A headless player through the game's own rules on `" << context.DataDir << "`, seed " << context.Seed
        << ". Villages before the third are played in one sitting; from the third on in sessions of 20 to 40 "
           "minutes with absences of 2 to 8 hours.\n\n";
    // A dead end takes precedence over reaching the end. A run with neither gets no headline here
    // and shows up only in the aims below.
    if (result.Dead) {
        out << "**" << result.Dead->ToString() << "**\n\n";
    } else if (result.ReachedEnd) {
        out << "Reached the end: every level of every village collected, then the castle played for a few more "
               "days.\n\n";
    }
    if (!context.ChartFile.empty()) out << "![pacing chart](" << context.ChartFile << ")\n\n";

    out << "## Aims\n\n";
    for (const auto& check : CheckAims(result, aims))
        out << "- " << (check.Pass ? "PASS " : "FAIL ") << check.Text << "\n";

    out << "\n## Levels\n\n";
    out << "| Village | Level | Active min | Wall clock | Income per min at the end | Gold/day | Longest wait | "
           "Waiting for |\n";
    out << "|---|---:|---:|---:|---|---:|---:|---|\n";
    // Income and wait descriptions are free text and pass through Cell, because a bar inside them
    // would start a new column.
    for (const auto& level : result.Levels) {
        out << "| " << level.Village << " | " << level.Level << (level.Completed ? "" : " (unfinished)") << " | "
            << Minutes(level.ActiveSeconds) << " | " << WallClock(level.WallSeconds) << " | "
            << Cell(IncomeText(level.IncomePerMinute)) << (level.Boosted ? " (boosted x2)" : "") << " | "
            << Fixed(level.GoldPerDay, 0) << " | " << WallClock(level.LongestWait) << " | "
            << Cell(level.LongestWaitWhat) << " |\n";
    }

    out << "\n## Villages\n\n";
    out << "| Village | Levels | Active min | Wall clock | Longest wait |\n|---|---:|---:|---:|---:|\n";
    for (const auto& total : VillageTotals(result)) {
        out << "| " << total.Village << " | " << total.Levels << (total.Completed ? "" : " (unfinished)") << " | "
            << Minutes(total.ActiveSeconds) << " | " << WallClock(total.WallSeconds) << " | "
            << WallClock(total.LongestWait) << " |\n";
    }
    out << "\nTotal: " << Minutes(result.ActiveSeconds) << " min of active play over " << WallClock(result.WallSeconds)
        << ", " << result.Sessions << " sessions, " << result.BoostVideos << " boost videos, " << result.LootPlaces
        << " loot places, " << result.PickHits << " pick hits.\n";

    out << "\n## Castle\n\n";
    out << "Visits " << result.Castle.Visits << ", gold collected there (away earnings and the tutorial's gift) "
        << Fixed(result.Castle.GoldCollected, 0) << ", spent " << Fixed(result.Castle.GoldSpent, 0)
        << ", gold per day at the end " << Fixed(result.FinalGoldPerDay, 0) << ".\n";
    if (!result.Castle.Purchases.empty()) {
        out << "\nPurchases in order: ";
        for (std::size_t i = 0; i < result.Castle.Purchases.size(); ++i) {
            out << (i ? ", " : "") << result.Castle.Purchases[i];
        }
        out << ".\n";
    }
    if (!result.Notes.empty()) {
        out << "\n## Findings\n\n";
        for (const auto& note : result.Notes) out << "- " << note << "\n";
    }
    return out.str();
}

// Begins with a blank line and a second-level heading, so it can follow the text of FormatReport.
// Each village gets a row, then each seed a line with its failed aims.
std::string FormatSeedSummary(const std::vector<SeededResult>& runs, const PacingAims& aims) {
    std::ostringstream out;
    out << "\n## Across " << runs.size() << " seeds\n\n";
    // Villages in the order the first run met them, then any only later runs reached.
    std::vector<std::string> villages;
    for (const auto& run : runs) {
        for (const auto& total : VillageTotals(run.Result)) {
            if (std::find(villages.begin(), villages.end(), total.Village) == villages.end()) {
                villages.push_back(total.Village);
            }
        }
    }
    out << "| Village | Finished in | Active min (min / median / max) | Wall clock (median) | Longest wait (max) |\n";
    out << "|---|---:|---:|---:|---:|\n";
    for (const auto& village : villages) {
        std::vector<double> active;
        std::vector<double> wall;
        double longestWait = 0.0;
        for (const auto& run : runs) {
            for (const auto& total : VillageTotals(run.Result)) {
                // Runs that did not finish the village are left out of its times and its longest
                // wait; they show only as the gap in "3 of 5".
                if (total.Village != village || !total.Completed) continue;
                active.push_back(total.ActiveSeconds);
                wall.push_back(total.WallSeconds);
                longestWait = std::max(longestWait, total.LongestWait);
            }
        }
        // The two lists are sorted independently, so the median active time and the median wall
        // clock may come from different runs.
        std::sort(active.begin(), active.end());
        std::sort(wall.begin(), wall.end());
        out << "| " << village << " | " << active.size() << " of " << runs.size() << " | ";
        // With no finished run there is no first, last or middle element to read, so the row is
        // closed with dashes.
        if (active.empty()) {
            out << "- | - | - |\n";
            continue;
        }
        // Index size / 2 is the middle of an odd count; for an even one it is the upper of the two
        // middle values, so four runs give the third.
        out << Minutes(active.front()) << " / " << Minutes(active[active.size() / 2]) << " / " << Minutes(active.back())
            << " | " << WallClock(wall[wall.size() / 2]) << " | " << WallClock(longestWait) << " |\n";
    }
    out << "\n";
    for (const auto& run : runs) {
        std::vector<std::string> missed;
        for (const auto& check : CheckAims(run.Result, aims)) {
            if (!check.Pass) missed.push_back(check.Text);
        }
        out << "- seed " << run.Seed << ": " << (missed.empty() ? "every aim met" : "FAIL ");
        for (std::size_t i = 0; i < missed.size(); ++i) out << (i ? "; " : "") << missed[i];
        out << "\n";
    }
    return out.str();
}

}  // namespace cv::playthrough
