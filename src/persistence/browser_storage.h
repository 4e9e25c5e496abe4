#pragma once
// The save folder of the web version. The page (web/pre.js) mounts it over the browser's
// IndexedDB and loads what it stored there before the game starts; from then on the files live
// in memory, and only a write-back puts them into the browser's storage. The preferences store
// asks for one after every save it commits; the page asks for one when it is hidden or told to
// save. Write-backs are coalesced (WriteBackQueue).
//
// Outside a browser page (the desktop, and test programs under node) there is no such folder:
// Active() is false and a request does nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace cv {

// One write-back runs at a time. Any asked for while one runs make exactly one more after it,
// which carries them all. A failed write-back is logged and not retried by itself: the next
// request (the next save) starts a fresh one.
class WriteBackQueue {
public:
    // Starts write-back number `number`; its end is reported through Finished.
    using Start = std::function<void(std::uint32_t number)>;

    explicit WriteBackQueue(Start start) : start(std::move(start)) {}

    // Asks for everything written so far to reach the storage. The number of the write-back that
    // will carry it (the one started now, or the one that follows the running one).
    std::uint32_t Request();
    // Write-back `number` ended; the reason says why it failed. Starts the next one when more
    // was asked for meanwhile. A number that is not the running one is ignored.
    void Finished(std::uint32_t number, bool ok, std::string_view reason);

    bool Running() const { return running; }
    // Write-backs started so far (the number of the latest).
    std::uint32_t Started() const { return started; }
    // The latest one that ended failed (and none succeeded since).
    bool Failing() const { return failing; }

private:
    Start start;
    std::uint32_t started = 0;
    bool running = false;
    bool again = false;
    bool failing = false;
};

namespace browser_storage {

// The folder the page keeps in the browser's storage; empty outside a page.
std::filesystem::path Folder();
// Saves go to the browser's storage: the preferences store then keeps a rollback journal and
// asks for a write-back after each commit.
bool Active();
// A commit happened in the folder (or the page wants it kept now): the number of the write-back
// that will carry it; 0 when not Active().
std::uint32_t RequestWriteBack();
// The queue behind RequestWriteBack (tests finish its write-backs).
WriteBackQueue& Queue();

// Tests: behave as in a page whose folder is `folder`, with `start` in place of the browser's
// write-back (it reports through Queue().Finished). An empty folder goes back to the platform's own.
void SimulateForTesting(std::filesystem::path folder, WriteBackQueue::Start start);

}  // namespace browser_storage
}  // namespace cv
