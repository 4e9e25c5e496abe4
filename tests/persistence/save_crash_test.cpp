// The save under SIGKILL: a child process (tools/save_crash_child) saves a growing player in a
// loop through the real save controller and preference store; it is killed at random moments,
// many times, and after each kill the save must load and be no older than the last save the child
// reported done. Each trial goes on from the save the last one left.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/log.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

constexpr int Trials = 60;

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    int lastSaved = -1;  // the last "saved N" read
    bool loaded = false;

    // Reads what the child wrote within `timeoutMs`; false once the pipe is closed.
    bool Read(int timeoutMs) {
        pollfd fd{out, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.rfind("saved ", 0) == 0) lastSaved = std::stoi(line.substr(6));
            if (line.rfind("loaded ", 0) == 0) loaded = true;
        }
        return true;
    }
};

Child Spawn(const std::filesystem::path& program, const std::filesystem::path& folder) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(fds[1]);
    child.out = fds[0];
    return child;
}

TEST(SaveCrashTest, ASaveKilledAtAnyMomentAlwaysLoadsAndIsNeverOlderThanReported) {
    Log::SetEcho(false);
    const std::filesystem::path program = std::filesystem::path(CAT_VILLAGE_BINARY_DIR) / "save_crash_child";
    ASSERT_TRUE(std::filesystem::exists(program)) << "build the save_crash_child target first: " << program;
    test::TestFolder folder;
    std::mt19937 random(20240501);
    int highest = 0;
    int killedMidRun = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        Child child = Spawn(program, folder.Path());
        // Killed after a random number of reported saves (0: during the start-up's own save),
        // a random fraction of a save later.
        const int saves = std::uniform_int_distribution<int>(0, 6)(random);
        const int extraMicros = std::uniform_int_distribution<int>(0, 3000)(random);
        bool open = true;
        while (open && (!child.loaded || child.lastSaved - highest < saves)) {
            open = child.Read(2000);
            if (child.lastSaved < 0 && child.loaded && saves == 0) break;
        }
        usleep(static_cast<useconds_t>(extraMicros));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child ended by itself (status " << status << ")";
        while (child.Read(0)) {
        }
        close(child.out);
        killedMidRun += child.lastSaved > highest ? 1 : 0;

        PrefsStore store(folder / PrefsStore::FileName);
        ASSERT_TRUE(store.IsOpen()) << "trial " << trial << ": " << store.Error();
        const auto* text = std::get_if<std::string>(store.Find(PrefsSaveConnector::PlayerKey));
        ASSERT_NE(text, nullptr) << "trial " << trial;
        PlayerDecodeResult loaded = PrefsSaveConnector::GetPlayerFromSave(*text);
        ASSERT_TRUE(loaded.Ok()) << "trial " << trial << ": " << loaded.Error;
        const int stored = static_cast<int>(loaded.Player->GetStat("crash_saves"));
        EXPECT_GE(stored, child.lastSaved) << "trial " << trial << ": a save reported done was lost";
        EXPECT_LE(stored, std::max(child.lastSaved, highest) + 1) << "trial " << trial;
        for (const SaveBackup& backup : store.Backups()) {
            const auto copy = store.BackupText(backup.Id);
            ASSERT_TRUE(copy.has_value());
            EXPECT_TRUE(PrefsSaveConnector::GetPlayerFromSave(*copy).Ok()) << "trial " << trial << ": backup " << backup.Id;
        }
        highest = std::max(highest, stored);
    }
    // The kills landed among the saves, not only before the first one.
    EXPECT_GT(killedMidRun, Trials / 2);
    EXPECT_GT(highest, Trials);
    std::printf("[ trials ] %d kills, %d saves reached, a last save of %zu bytes\n", Trials, highest,
                PrefsStore(folder / PrefsStore::FileName).GetString(PrefsSaveConnector::PlayerKey).size());
}

}  // namespace
}  // namespace cv
