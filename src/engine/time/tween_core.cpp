/*
 * Turns a position in seconds into loops, progress and callbacks, for a single value or a whole
 * sequence. Seek waits out the delay, steps over the loops that have passed and shows the state
 * through the virtual Render, or hands over to ReachEnd. A value tween's Render eases the progress
 * and calls its setter; a sequence's Render calls Seek on its items, so nested timelines recurse.
 * Setters and callbacks can kill the tween that is running, which is why the dead flag is tested
 * again after such calls.
 */
#include "engine/time/tween_core.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "common/log.h"
#include "engine/time/time.h"

namespace cv::detail {

namespace {

constexpr double Tolerance = Time::DueTolerance;

void RunCallback(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    std::function<void()> copy = fn;  // the callback may replace or drop the stored one
    try {
        // A std::exception is logged and goes no further, so one failing callback does not stop
        // the walk over the other tweens.
        copy();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: ") + what + " failed: " + e.what());
    }
}

}  // namespace

// ---- TweenCore ----

std::int64_t TweenCore::EffectiveLoops() const {
    // An endless item would give its sequence no end, so inside one it plays a single loop.
    if (loops < 0) return parent != nullptr ? 1 : -1;
    return std::max<std::int64_t>(1, loops);
}

double TweenCore::NestedLength() const {
    const double n = loops < 0 ? 1.0 : static_cast<double>(std::max<std::int64_t>(1, loops));
    // The delay counts once, not per loop: delay 0.5 with 3 loops of 2 seconds gives 6.5.
    return delay + LoopDuration() * n;
}

void TweenCore::Show(double t, std::int64_t loop) {
    Render(t, loop);
    shown = true;
}

// Takes an absolute position, so a parent can move the tween either way. With delay 1, duration 2
// and 3 loops, pos 5.5 gives t = 4.5, loop index 2 and 0.5 seconds into that loop.
void TweenCore::Seek(double pos) {
    if (dead) return;
    position = pos;
    if (pos + Tolerance < delay) {
        if (shown) {
            // A parent playing backwards went back past this tween's start.
            currentLoop = 0;
            Render(0.0, 0);
            shown = false;
            atEnd = false;
        }
        return;
    }
    const double dur = LoopDuration();
    const std::int64_t n = EffectiveLoops();
    const double t = std::max(0.0, pos - delay);
    // A tween without length goes straight to its end, even with endless loops, which also keeps
    // the division below away from zero.
    if (dur <= Tolerance || (n >= 0 && t + Tolerance >= dur * static_cast<double>(n))) {
        ReachEnd();
        return;
    }
    // The tolerance counts a time just short of a loop boundary as the next loop. The time within
    // that loop may then come out slightly negative, hence the clamp.
    std::int64_t idx = static_cast<std::int64_t>(std::floor((t + Tolerance) / dur));
    if (n >= 0 && idx > n - 1) idx = n - 1;
    const double lt = std::clamp(t - static_cast<double>(idx) * dur, 0.0, dur);
    AdvanceLoopsTo(idx);
    if (dead) return;
    Show(lt, idx);
    atEnd = false;
}

void TweenCore::AdvanceLoopsTo(std::int64_t loop) {
    if (loop <= currentLoop) {
        currentLoop = loop;  // backwards: no callbacks
        return;
    }
    // After a very long step only the last loop change is played: going from loop 0 to 5000
    // continues at 4999.
    if (loop - currentLoop > MaxLoopCatchUp) currentLoop = loop - 1;
    while (currentLoop < loop && !dead) {
        OnLoopEnd(currentLoop);
        ++currentLoop;
        OnLoopStart(currentLoop);
    }
}

void TweenCore::ReachEnd() {
    // A sequence keeps seeking items that are already over; this return stops their setters from
    // being called again each time.
    if (atEnd && endReached) return;  // already showing the end
    const std::int64_t n = EffectiveLoops();
    const std::int64_t last = n >= 0 ? n - 1 : currentLoop;
    AdvanceLoopsTo(last);
    if (dead) return;
    Show(LoopDuration(), last);
    if (dead) return;
    atEnd = true;
    // A tween inside a sequence stays alive, since another loop or a backward pass may need it.
    // One on its own is dead before OnComplete runs, so the callback already sees an inactive
    // handle.
    if (parent == nullptr) {
        dead = true;
        OnKilled();
    }
    // While callbacks are suppressed endReached stays false, so a later forward pass can still
    // deliver OnComplete.
    if (!endReached && !suppressCallbacks) {
        endReached = true;
        FireComplete();
    }
}

void TweenCore::CompleteNow() {
    if (dead) return;
    // Lets a sequence that was being played backwards run its remaining callbacks while it jumps
    // to the end.
    suppressCallbacks = false;
    const std::int64_t n = EffectiveLoops();
    std::int64_t last = n >= 0 ? n - 1 : currentLoop;
    // An endless Yoyo stopped in backward loop 3 ends on loop 4.
    if (n < 0 && !IsForwardLoop(last)) ++last;  // end on a forward loop: the "to" value
    AdvanceLoopsTo(std::max(last, currentLoop));
    if (!dead) Show(LoopDuration(), last);
    const bool fire = !dead && !endReached;
    dead = true;
    endReached = true;
    OnKilled();
    if (fire) FireComplete();
}

void TweenCore::Kill() {
    if (dead) return;
    dead = true;
    OnKilled();
}

// Leaves dead untouched, so an item killed earlier does not come back with the next loop.
void TweenCore::ResetForLoop() {
    position = 0.0;
    currentLoop = 0;
    shown = false;
    atEnd = false;
    endReached = false;
}

void TweenCore::FireComplete() {
    RunCallback(onComplete, "an OnComplete callback");
}

// ---- ValueCore ----

void ValueCore::Render(double t, std::int64_t loop) {
    double p = duration > 0.0 ? std::clamp(t / duration, 0.0, 1.0) : 1.0;
    // Mirrored before easing, so the way back retraces the same curve in reverse.
    if (!IsForwardLoop(loop)) p = 1.0 - p;
    const float eased = Evaluate(ease, static_cast<float>(p));
    if (!apply) return;
    try {
        apply(eased);
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: a setter failed: ") + e.what() + "; the tween is killed");
        // A setter that throws would most likely throw again every frame, so the tween ends here
        // without OnComplete.
        Kill();
    }
}

// ---- SequenceCore ----

double SequenceCore::LoopDuration() const {
    double len = intervalEnd;
    for (const Item& it : items) {
        // Killed children keep their place so that the timeline does not shift under the others.
        const double end = it.start + (it.tween != nullptr ? it.tween->NestedLength() : 0.0);
        len = std::max(len, end);
    }
    return len;
}

SequenceCore::AddResult SequenceCore::Add(double start, TweenCore* tween) {
    if (tween == nullptr || tween->dead) return AddResult::Ended;
    // Covers the sequence itself and every sequence around it; a cycle would make Seek and
    // LoopDuration recurse without end.
    for (const TweenCore* p = this; p != nullptr; p = p->parent) {
        if (p == tween) return AddResult::WouldContainItself;
    }
    if (tween->parent != nullptr) return AddResult::InASequence;
    tween->parent = this;
    // Seek does not look at this flag; from now on pausing is up to the outermost sequence.
    tween->paused = false;
    tween->ResetForLoop();
    Item item;
    item.start = std::max(0.0, start);
    item.tween = tween;
    Insert(std::move(item));
    return AddResult::Added;
}

void SequenceCore::AddCallback(double start, std::function<void()> fn) {
    Item item;
    item.start = std::max(0.0, start);
    item.callback = std::move(fn);
    Insert(std::move(item));
}

void SequenceCore::Insert(Item item) {
    lastStart = item.start;
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double s, const Item& it) { return s < it.start; });
    items.insert(at, std::move(item));
}

void SequenceCore::Render(double t, std::int64_t loop) {
    const double len = LoopDuration();
    double p = len > 0.0 ? std::clamp(t / len, 0.0, 1.0) : 1.0;
    const bool forward = IsForwardLoop(loop);
    if (!forward) p = 1.0 - p;
    // Linear time stays in double precision so that long timelines keep exact item starts.
    const double eased =
        ease == Ease::Linear ? p : static_cast<double>(Evaluate(ease, static_cast<float>(p)));
    // At full progress the exact length is used, whatever the ease returns, so that the last items
    // reach their end. An overshooting ease is held inside the timeline.
    const double st = p >= 1.0 ? len : std::clamp(eased * len, 0.0, len);
    const bool callbacks = forward && !suppressCallbacks;
    // Callbacks may add items (moving the vector): walk by index and copy what is called.
    for (std::size_t i = 0; i < items.size() && !dead; ++i) {
        if (items[i].tween != nullptr) {
            TweenCore* child = items[i].tween;
            if (child->dead) continue;
            child->suppressCallbacks = !callbacks;
            child->Seek(st - items[i].start);
        } else if (callbacks && !items[i].fired && st + Tolerance >= items[i].start) {
            // Set before the call, so a callback that leads back into this sequence does not fire
            // a second time.
            items[i].fired = true;
            RunCallback(items[i].callback, "a sequence callback");
        }
    }
}

void SequenceCore::OnLoopStart(std::int64_t loop) {
    // A backward loop starts from the state the forward loop left behind, so the items are reset
    // only before a forward one.
    if (IsForwardLoop(loop)) ResetItems();
}

void SequenceCore::ResetItems() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].fired = false;
        if (items[i].tween != nullptr) items[i].tween->ResetForLoop();
    }
}

void SequenceCore::ResetForLoop() {
    TweenCore::ResetForLoop();
    ResetItems();
}

void SequenceCore::OnKilled() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Nested sequences pass this on to their own items; Kill returns at once for items that
        // are already dead.
        if (items[i].tween != nullptr) items[i].tween->Kill();
    }
}

}  // namespace cv::detail
