#pragma once
// The game's frame loop for its whole run, wherever it runs. On the desktop (and in test
// programs under node) RunLoop runs every frame before it returns. A browser page must never
// block, so there RunLoop hands each frame to the browser (requestAnimationFrame) and returns at
// once; what the run needs lives on in its owner, on the heap, until the last frame. Then the
// same ending runs as on the desktop (the app's shutdown, the owner's Finish) and the page hears
// the exit code.
//
// In the browser the frame policy's pacing becomes the loop's timing: a frame every n-th display
// refresh instead of a sleep, and the player's input brings the full rate back at the next one.
#include <memory>
#include <optional>

namespace cv {

class App;
struct FramePlan;

// Everything a running game needs alive until its last frame.
class LoopOwner {
public:
    virtual ~LoopOwner() = default;
    virtual App& LoopApp() = 0;
    // After the last frame and the app's shutdown; appCode is what App::Run would return. The
    // run's exit code.
    virtual int Finish(int appCode) = 0;
};

// Desktop: runs the loop to its end, then Finish; the exit code, and the owner is gone. In a
// browser page: none (the loop goes on after the return).
std::optional<int> RunLoop(std::unique_ptr<LoopOwner> owner);

namespace web_loop {

// The display refresh rate frames are counted in (requestAnimationFrame's usual rate).
constexpr int DisplayRefreshRate = 60;

// How many display refreshes one frame of `period` seconds takes: 1 for the full rate (or an
// unpaced 0), more for an idle screen; never more than a second's worth.
int RefreshesPerFrame(double period);

// Sets the browser loop's timing for the frame after this one (App::Frame calls it in a page).
void PaceBrowserFrames(const FramePlan& plan);

}  // namespace web_loop
}  // namespace cv
