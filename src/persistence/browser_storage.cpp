#include "persistence/browser_storage.h"

#include <memory>
#include <string>
#include <utility>

#include "common/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's half lives in Module.cvStorage (web/pre.js); under node there is none.
EM_JS(int, cv_js_storage_folder, (char* out, int size), {
    var folder = (Module.cvStorage && Module.cvStorage.folder) || "";
    if (size > 0) stringToUTF8(folder, out, size);
    return lengthBytesUTF8(folder);
});
// WebAssembly hands 32-bit integers to JavaScript as signed, so the shift restores the unsigned
// number: 4294967295 would otherwise arrive as -1.
EM_JS(void, cv_js_storage_begin, (unsigned number), { Module.cvStorage.begin(number >>> 0); });
#endif

namespace cv {

// While number 4 runs, each further request returns 5 and only sets a flag; number 5 starts once 4
// has ended.
std::uint32_t WriteBackQueue::Request() {
    if (running) {
        again = true;
        return started + 1;
    }
    running = true;
    const std::uint32_t number = ++started;
    // Called last, with the state already set, so that a start function that reports its end at
    // once is recognised by Finished.
    start(number);
    return number;
}

void WriteBackQueue::Finished(std::uint32_t number, bool ok, std::string_view reason) {
    if (!running || number != started) {
        Log::Warning("Browser storage: write-back " + std::to_string(number) + " ended, but it was not the one running");
        return;
    }
    // Cleared before the Request below, which would otherwise take this write-back as still
    // running and start nothing.
    running = false;
    if (!ok) {
        failing = true;
        Log::Error("Browser storage: the save could not be written to the browser's storage (" + std::string(reason) +
                   "); the game goes on from memory and writes it again with the next save");
    } else if (failing) {
        failing = false;
        Log::Info("Browser storage: the save is in the browser's storage again");
    }
    // The waiting request is started whether this write-back succeeded or failed. The flag is
    // cleared first, so it leads to one more round and not an endless chain.
    if (again) {
        again = false;
        Request();
    }
}

namespace browser_storage {
namespace {

struct Simulation {
    std::filesystem::path folder;
    WriteBackQueue::Start start;
};

std::unique_ptr<Simulation>& SimulationSlot() {
    static std::unique_ptr<Simulation> simulation;
    return simulation;
}

void Begin(std::uint32_t number) {
    if (const auto& simulation = SimulationSlot()) {
        simulation->start(number);
        return;
    }
#ifdef __EMSCRIPTEN__
    cv_js_storage_begin(number);
#endif
}

std::unique_ptr<WriteBackQueue>& QueueSlot() {
    static std::unique_ptr<WriteBackQueue> queue = std::make_unique<WriteBackQueue>(Begin);
    return queue;
}

std::filesystem::path PageFolder() {
#ifdef __EMSCRIPTEN__
    // The page mounts it before the game starts and never moves it.
    static const std::filesystem::path folder = [] {
        // The first call passes size 0 and only measures. For a folder of 12 bytes the second
        // passes 13, and the closing zero lands on the string's own terminator.
        const int length = cv_js_storage_folder(nullptr, 0);
        std::string text(static_cast<std::size_t>(length), '\0');
        if (length > 0) cv_js_storage_folder(text.data(), length + 1);
        return std::filesystem::path(text);
    }();
    return folder;
#else
    return {};
#endif
}

}  // namespace

std::filesystem::path Folder() {
    if (const auto& simulation = SimulationSlot()) return simulation->folder;
    return PageFolder();
}

bool Active() { return !Folder().empty(); }

std::uint32_t RequestWriteBack() {
    // The queue counts from 1, so 0 is free to mean that no write-back was asked for.
    if (!Active()) return 0;
    return Queue().Request();
}

WriteBackQueue& Queue() { return *QueueSlot(); }

void SimulateForTesting(std::filesystem::path folder, WriteBackQueue::Start start) {
    if (folder.empty()) {
        SimulationSlot().reset();
    } else {
        SimulationSlot() = std::make_unique<Simulation>(Simulation{std::move(folder), std::move(start)});
    }
    // A new queue drops whatever was running or waiting, and its numbers begin at 1 again.
    QueueSlot() = std::make_unique<WriteBackQueue>(Begin);
}

}  // namespace browser_storage
}  // namespace cv

#ifdef __EMSCRIPTEN__
// What the page calls (web/pre.js).
extern "C" {

// Asks for a write-back of the save folder; the number of the one that will carry it (0: the
// folder is not the page's).
EMSCRIPTEN_KEEPALIVE unsigned cv_storage_write_back() { return cv::browser_storage::RequestWriteBack(); }

// Write-back `number` ended (ok 0: failed, for `reason`).
EMSCRIPTEN_KEEPALIVE void cv_storage_written_back(unsigned number, int ok, const char* reason) {
    // A null reason becomes an empty text, since a string view must not be built from a null
    // pointer.
    cv::browser_storage::Queue().Finished(number, ok != 0, reason ? reason : "");
}

}  // extern "C"
#endif
