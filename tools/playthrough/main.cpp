// playthrough: plays the game headless from a new player to beyond the last village and writes
// the pacing report and chart. Exit codes: 0 every aim met, 1 a dead end, 2 bad arguments or
// data, 3 no dead end but an aim missed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bot.h"
#include "chart_png.h"
#include "common/log.h"
#include "game_files.h"
#include "pacing_report.h"
#include "shell/data_files.h"

namespace {

const char* const usage =
    "usage: playthrough [--data-dir DIR] [--report FILE.md] [--chart FILE.png] [--seed N] [--runs N]\n"
    "Plays the game headless through every village and prints the pacing report.\n"
    "With --runs N it plays the seeds N, N+1, ... and adds how they spread; the report and the\n"
    "chart are the first seed's.\n"
    "Exit codes: 0 every aim met, 1 a dead end, 2 bad arguments or data, 3 an aim missed.\n";

struct Arguments {
    std::string DataDir;
    std::string Report;
    std::string Chart;
    unsigned long long Seed = 1;
    unsigned long long Runs = 1;
};

// Accepts a value only if the number reaches its end, so "12x" is refused. The empty string needs
// its own test because its end pointer also stands on the terminator, and the minus sign needs one
// because strtoull would wrap "-1" to a huge number.
bool ParseCount(const std::string& value, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(value.c_str(), &end, 10);
    return !value.empty() && *end == '\0' && value.find('-') == std::string::npos;
}

int Usage(const std::string& problem) {
    std::cerr << "playthrough: " << problem << "\n" << usage;
    return 2;
}

// A folder that cannot be created is not reported here: opening the file then fails too, and the
// stream's state gives the false result. Binary mode keeps line ends the same on each platform.
bool WriteText(const std::string& path, const std::string& text) {
    const std::filesystem::path file(path);
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The chart's link from the report: its name when both sit in one folder, else its path.
std::string ChartLink(const std::string& report, const std::string& chart) {
    if (chart.empty()) return {};
    const std::filesystem::path reportDir = std::filesystem::path(report).parent_path();
    const std::filesystem::path chartPath(chart);
    // With out/r.md and out/c.png the link is c.png. The folders are compared as written, so ./out
    // and out count as different and the chart's path is returned unchanged.
    if (!report.empty() && chartPath.parent_path() == reportDir) return chartPath.filename().string();
    return chart;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << usage;
            return 0;
        }
        // Checked before the value is looked for, so a mistyped last flag is called unknown and
        // not reported as lacking a value.
        if (flag != "--data-dir" && flag != "--report" && flag != "--chart" && flag != "--seed" && flag != "--runs") {
            return Usage("unknown flag \"" + flag + "\"");
        }
        if (i + 1 >= argc) return Usage(flag + " needs a value");
        // Takes the next argument whatever it looks like, even if it begins with dashes, and moves
        // the loop past it.
        const std::string value = argv[++i];
        if (flag == "--data-dir") args.DataDir = value;
        if (flag == "--report") args.Report = value;
        if (flag == "--chart") args.Chart = value;
        if (flag == "--seed" && !ParseCount(value, args.Seed)) return Usage("bad value for --seed: \"" + value + "\"");
        // Zero runs are refused because the report below needs a first result.
        if (flag == "--runs" && (!ParseCount(value, args.Runs) || args.Runs == 0)) {
            return Usage("bad value for --runs: \"" + value + "\"");
        }
    }

    const auto dataDir = cv::FindDataDirectory(args.DataDir);
    if (!dataDir.Ok()) return Usage(dataDir.Error);
    cv::Log::SetEcho(false);
    std::vector<cv::playthrough::SeededResult> runs;
    for (unsigned long long run = 0; run < args.Runs; ++run) {
        // Every run binds the game data's behaviours to its own player: each loads its own copy.
        auto files = cv::playthrough::LoadGameFiles(dataDir.Path);
        // The runs read the same folder, so its messages are printed for the first one alone.
        if (run == 0) {
            for (const auto& line : files.Warnings) std::cerr << line << "\n";
            for (const auto& line : files.Errors) std::cerr << line << "\n";
        }
        if (!files.Balance) {
            std::cerr << "playthrough: the game data has errors; nothing was played\n";
            return 2;
        }
        cv::playthrough::BotOptions options;
        // With --seed 5 --runs 3 the seeds are 5, 6 and 7.
        options.Seed = args.Seed + run;
        // The bot takes over the balance and the mine tables; files holds neither afterwards and
        // cannot serve another run.
        cv::playthrough::Bot bot(std::move(files.Balance), std::move(files.Mine), options);
        runs.push_back({options.Seed, bot.Run()});
    }
    // A reference into the vector: adding to runs after this point could leave it dangling.
    const cv::playthrough::PlaythroughResult& result = runs.front().Result;

    const cv::playthrough::PacingAims aims;
    cv::playthrough::ReportContext context;
    // Shows the folder as the user typed it, or the one that was found when none was given.
    context.DataDir = args.DataDir.empty() ? dataDir.Path : args.DataDir;
    context.Seed = args.Seed;
    context.ChartFile = ChartLink(args.Report, args.Chart);
    std::string report = cv::playthrough::FormatReport(result, aims, context);
    if (runs.size() > 1) report += cv::playthrough::FormatSeedSummary(runs, aims);
    std::cout << report;

    // A failed report does not stop the chart from being tried. Either failure gives 2, which is
    // returned before the verdict on the runs and so hides a dead end or a missed aim.
    int status = 0;
    if (!args.Report.empty() && !WriteText(args.Report, report)) {
        std::cerr << "playthrough: cannot write " << args.Report << "\n";
        status = 2;
    }
    if (!args.Chart.empty()) {
        std::error_code ignored;
        const std::filesystem::path chart(args.Chart);
        if (chart.has_parent_path()) std::filesystem::create_directories(chart.parent_path(), ignored);
        std::string error;
        if (!cv::playthrough::SavePacingChart(result, aims.MaxEarlyWaitSeconds, args.Seed, args.Chart, &error)) {
            std::cerr << "playthrough: cannot write " << args.Chart << ": " << error << "\n";
            status = 2;
        }
    }
    if (status != 0) return status;
    bool dead = false;
    bool missed = false;
    // The verdict covers the runs of all seeds, though the chart shows the first. One dead run is
    // enough for 1, which outranks 3 for a missed aim.
    for (const auto& run : runs) {
        if (run.Result.Dead) {
            std::cerr << "playthrough: seed " << run.Seed << ": " << run.Result.Dead->ToString() << "\n";
            dead = true;
        }
        missed = missed || !cv::playthrough::AllPass(cv::playthrough::CheckAims(run.Result, aims));
    }
    return dead ? 1 : missed ? 3 : 0;
}
