#include "engine/platform/web_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/app.h"
#include "engine/platform/frame_policy.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include "engine/platform/sdl_input_translator.h"
#include "engine/platform/web_page.h"
#endif

namespace cv {

namespace web_loop {

int RefreshesPerFrame(double period) {
    if (!(period > 0.0) || !std::isfinite(period)) return 1;
    const long refreshes = std::lround(period * DisplayRefreshRate);
    return static_cast<int>(std::clamp(refreshes, 1L, static_cast<long>(DisplayRefreshRate)));
}

}  // namespace web_loop

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    std::unique_ptr<LoopOwner> owner;
    int refreshesPerFrame = 1;
    bool wakeOnInput = false;
};

BrowserLoop* running = nullptr;

// Called by SDL as each event arrives (inside the browser's own event handler): the player's
// input ends a slow frame's wait at the next display refresh, as it ends the desktop's sleep.
int SDLCALL WakeOnInput(void*, SDL_Event* event) {
    if (running && running->wakeOnInput && running->refreshesPerFrame > 1 && SdlInputTranslator::IsPlayerInput(*event)) {
        running->refreshesPerFrame = 1;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    return 1;
}

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    App& app = loop->owner->LoopApp();
    if (app.Frame()) return;
    emscripten_cancel_main_loop();
    SDL_DelEventWatch(WakeOnInput, nullptr);
    running = nullptr;
    // The desktop's ending, in the same order: the app's shutdown, the owner's verdict, then
    // everything the run held.
    const int code = loop->owner->Finish(app.FinishRun());
    delete loop;
    std::fflush(nullptr);
    web_page::Ended(code);
}

}  // namespace

namespace web_loop {

void PaceBrowserFrames(const FramePlan& plan) {
    if (!running) return;
    running->wakeOnInput = plan.WakeOnInput;
    const int refreshes = RefreshesPerFrame(plan.Period);
    if (refreshes == running->refreshesPerFrame) return;
    running->refreshesPerFrame = refreshes;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, refreshes);
}

}  // namespace web_loop

std::optional<int> RunLoop(std::unique_ptr<LoopOwner> owner) {
    if (!web_page::InPage()) {
        const int appCode = owner->LoopApp().Run();
        return owner->Finish(appCode);
    }
    running = new BrowserLoop{std::move(owner)};
    SDL_AddEventWatch(WakeOnInput, nullptr);
    // Every display refresh to begin with; no simulated infinite loop: main() returns normally
    // and the heap keeps what the frames need.
    emscripten_set_main_loop_arg(BrowserFrame, running, 0, 0);
    return std::nullopt;
}

#else

namespace web_loop {
void PaceBrowserFrames(const FramePlan&) {}
}  // namespace web_loop

std::optional<int> RunLoop(std::unique_ptr<LoopOwner> owner) {
    const int appCode = owner->LoopApp().Run();
    return owner->Finish(appCode);
}

#endif

}  // namespace cv
