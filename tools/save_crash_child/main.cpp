// save_crash_child DATA_DIR: the far end of the save crash test (tests/persistence). It loads the
// save in DATA_DIR through the game's own save controller and preference store, then saves a
// growing player over and over, writing "saved N" to stdout after each save that reported
// success. The test kills it with SIGKILL at random moments and checks that the save in the
// folder always loads and holds at least the last N reported.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/log.h"
#include "economy/player.h"
#include "persistence/save_controller.h"

namespace {

constexpr const char* Counter = "crash_saves";

void Report(const std::string& line) {
    const std::string text = line + "\n";
    // Straight to the pipe: a line written is a line the test sees, buffered output would be lost
    // with the process.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) std::_Exit(5);
        done += static_cast<std::size_t>(n);
    }
}

// One more save's worth of growth: a counter, a new statistic, and every so often another
// village (so the backups turn over too).
void Grow(cv::Player& player, int n) {
    player.Stat(Counter, 1.0f);
    player.Stat("grown_" + std::to_string(n), static_cast<float>(n));
    if (n % 7 == 0) {
        const std::string id = "village_" + std::to_string(n % 5 + 1);
        if (player.GetLocation(id) == nullptr) {
            player.Locations.push_back(std::make_unique<cv::Location>());
            player.Locations.back()->Id = id;
        }
        player.CurrentLocationId = id;
        player.GetLocation(id)->Level = n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_crash_child DATA_DIR\n");
        return 2;
    }
    setenv("CAT_VILLAGE_DATA_DIR", argv[1], 1);
    cv::Log::SetEcho(false);
    cv::SaveController* controller = cv::SaveController::Instance();
    if (controller == nullptr || !controller->IsLoaded()) {
        std::fprintf(stderr, "save_crash_child: the save did not load\n");
        return 3;
    }
    cv::Player& player = *controller->Player();
    if (player.Stats.empty()) {
        // A player of a realistic size from the first run on: a save is many pages, not one.
        for (int i = 0; i < 1000; ++i) player.Stat("seed_" + std::to_string(i), static_cast<float>(i));
    }
    int n = static_cast<int>(player.GetStat(Counter));
    Report("loaded " + std::to_string(n));
    for (std::uint64_t frame = 1;; ++frame) {
        Grow(player, ++n);
        controller->Update(0.016f, frame);
        controller->Save();
        if (controller->LastSaveFailed()) {
            Report("failed " + std::to_string(n));
            return 4;
        }
        Report("saved " + std::to_string(n));
    }
}
