#pragma once
// The pacing report of a playthrough: a table per village level, totals per village, the aims
// checked as PASS/FAIL lines, the castle and the findings, as Markdown.
#include <string>
#include <vector>

#include "pacing_log.h"

namespace cv::playthrough {

struct PacingAims {
    double FirstVillageMinMinutes = 15.0;
    double FirstVillageMaxMinutes = 25.0;
    double MaxEarlyWaitSeconds = 180.0;  // villages played in one sitting
    int EarlyVillages = 2;
};

struct VillageTotal {
    std::string Village;
    double ActiveSeconds = 0.0;
    double WallSeconds = 0.0;
    int Levels = 0;
    bool Completed = false;  // every level recorded for it was finished
    double LongestWait = 0.0;
    std::string LongestWaitWhere;
};

struct AimCheck {
    bool Pass = false;
    std::string Text;
};

// Villages in the order they were played.
std::vector<VillageTotal> VillageTotals(const PlaythroughResult& result);
std::vector<AimCheck> CheckAims(const PlaythroughResult& result, const PacingAims& aims);
bool AllPass(const std::vector<AimCheck>& checks);

struct ReportContext {
    std::string DataDir;
    unsigned long long Seed = 0;
    std::string ChartFile;  // linked from the report when not empty
};

std::string FormatReport(const PlaythroughResult& result, const PacingAims& aims, const ReportContext& context);

struct SeededResult {
    unsigned long long Seed = 0;
    PlaythroughResult Result;
};

// How the villages' active play spreads over several seeds (the mine's and the loot's draws
// differ), and which seeds met a dead end or missed an aim.
std::string FormatSeedSummary(const std::vector<SeededResult>& runs, const PacingAims& aims);

// "12.5", "1d 3h 05m".
std::string Minutes(double seconds);
std::string WallClock(double seconds);

}  // namespace cv::playthrough
