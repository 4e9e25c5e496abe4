#pragma once
// Delayed and repeating calls on the main loop, cancellable by id or by owner.
#include <cstdint>
#include <functional>
#include <vector>

namespace cv {

class Scheduler {
  public:
    using Id = std::uint64_t;  // 0 is never a valid id

    // Most repeats of one call run in a single Update; a long stall beyond that drops the rest
    // (the call then goes on from the current time) instead of spiralling.
    static constexpr int MaxCatchUpPerUpdate = 1000;

    static Scheduler& Main();

    Scheduler();

    // Runs `fn` once, in the first Update after `seconds` of frame time have passed (at the
    // soonest in the next Update, even for 0 or less). Time counts from the frame of the call:
    // a call made after the app loop began a frame but before this frame's Update counts from
    // that frame's time, as Time::time already shows it.
    Id Delay(const void* owner, float seconds, std::function<void()> fn);
    // Runs `fn` after `firstDelay`, then every `interval` seconds. A frame step longer than the
    // interval runs it as many times as the step holds (up to MaxCatchUpPerUpdate). An interval
    // of 0 or less repeats once per Update.
    Id Repeat(const void* owner, float firstDelay, float interval, std::function<void()> fn);

    // Both are safe from inside any callback, including the cancelled call's own.
    void Cancel(Id id);
    void CancelAll(const void* owner);  // a null owner cancels the calls made without one

    // True while the call will still run (a one-shot call is no longer pending while it runs).
    bool IsPending(Id id) const;
    int PendingCount() const;
    bool HasPending(const void* owner) const;

    // Advances the scheduler's clock by `deltaTime` seconds and runs the calls that fell due, in
    // order of due time. Calls made during this Update wait for the next one.
    void Update(float deltaTime);
    // Cancels everything; the clock starts again at 0.
    void Clear();

    // Seconds of frame time this scheduler has seen.
    double Now() const { return now; }

  private:
    struct Entry {
        Id id = 0;
        const void* owner = nullptr;
        double due = 0.0;
        float interval = 0.0f;
        bool repeating = false;
        bool cancelled = false;
        bool addedThisUpdate = false;
        bool dueFromNextUpdate = false;  // `due` is still relative to the coming Update's clock
        int runsThisUpdate = 0;
        std::function<void()> fn;
    };

    Id Add(const void* owner, double delay, float interval, bool repeating, std::function<void()> fn);
    const Entry* Find(Id id) const;
    bool DueNow(const Entry& e) const;
    void Compact();

    std::vector<Entry> entries;
    double now = 0.0;
    std::uint64_t frameAtLastUpdate = 0;  // Time::frameCount seen by the last Update
    Id lastId = 0;
    int updating = 0;
};

}  // namespace cv
