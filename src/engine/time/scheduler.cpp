/*
 * Keeps a list of timed calls against its own clock, which advances only in Update, and runs those
 * that fall due in order of time. Update collects due entries into a heap of indices, runs each
 * callback with its function taken out of the entry, and queues a repeating call again while it is
 * still behind. Because callbacks may add or cancel calls, entries are only marked as cancelled
 * during an Update and erased after it, which keeps the indices valid.
 */
#include "engine/time/scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "common/log.h"
#include "engine/time/time.h"

namespace cv {

Scheduler::Scheduler() : frameAtLastUpdate(Time::frameCount) {}

Scheduler& Scheduler::Main() {
    static Scheduler instance;
    return instance;
}

namespace {

double SafeSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

}  // namespace

Scheduler::Id Scheduler::Add(const void* owner, double delay, float interval, bool repeating,
                             std::function<void()> fn) {
    if (!fn) return 0;
    Entry e;
    e.id = ++lastId;
    e.owner = owner;
    // Between BeginFrame and this frame's Update our clock still shows the previous frame.
    e.dueFromNextUpdate = updating == 0 && Time::frameCount != frameAtLastUpdate;
    // Say now is 10 and the begun frame's step is 0.1: a 0.5 delay is stored as 0.5 and Update
    // makes it 10.6, where the old clock would give 10.5, one step too early.
    e.due = e.dueFromNextUpdate ? delay : now + delay;
    e.interval = interval;
    e.repeating = repeating;
    e.addedThisUpdate = updating > 0;
    e.fn = std::move(fn);
    entries.push_back(std::move(e));
    return lastId;
}

Scheduler::Id Scheduler::Delay(const void* owner, float seconds, std::function<void()> fn) {
    return Add(owner, SafeSeconds(seconds), 0.0f, false, std::move(fn));
}

Scheduler::Id Scheduler::Repeat(const void* owner, float firstDelay, float interval,
                                std::function<void()> fn) {
    const float step = static_cast<float>(SafeSeconds(interval));
    return Add(owner, SafeSeconds(firstDelay), step, true, std::move(fn));
}

void Scheduler::Cancel(Id id) {
    for (auto& e : entries) {
        if (e.id == id) e.cancelled = true;
    }
    // During an Update the heap refers to entries by index, so erasing must wait for its end.
    if (updating == 0) Compact();
}

void Scheduler::CancelAll(const void* owner) {
    for (auto& e : entries) {
        if (e.owner == owner) e.cancelled = true;
    }
    if (updating == 0) Compact();
}

const Scheduler::Entry* Scheduler::Find(Id id) const {
    for (const auto& e : entries) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

bool Scheduler::IsPending(Id id) const {
    const Entry* e = Find(id);
    return e != nullptr && !e->cancelled;
}

int Scheduler::PendingCount() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.cancelled; }));
}

bool Scheduler::HasPending(const void* owner) const {
    return std::any_of(entries.begin(), entries.end(),
                       [owner](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

bool Scheduler::DueNow(const Entry& e) const {
    if (e.cancelled || e.addedThisUpdate || e.due > now + Time::DueTolerance) return false;
    // A per-frame repeat runs once per Update; others catch up to the cap.
    const int cap = (e.repeating && e.interval <= 0.0f) ? 1 : MaxCatchUpPerUpdate;
    return e.runsThisUpdate < cap;
}

void Scheduler::Update(float deltaTime) {
    if (updating > 0) {
        Log::Warning("Scheduler: Update called from inside a scheduled call; ignored");
        return;
    }
    ++updating;
    if (std::isfinite(deltaTime) && deltaTime > 0.0f) now += deltaTime;
    frameAtLastUpdate = Time::frameCount;

    // The calls due in this Update, earliest first (ties: the older call first).
    struct Due {
        double due;
        Id id;
        std::size_t index;
    };
    // The standard heap puts the greatest element in front, so ordering by later brings the
    // earliest call there.
    auto later = [](const Due& a, const Due& b) { return a.due != b.due ? a.due > b.due : a.id > b.id; };
    std::vector<Due> queue;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        e.addedThisUpdate = false;
        e.runsThisUpdate = 0;
        if (e.dueFromNextUpdate) {
            e.due += now;
            e.dueFromNextUpdate = false;
        }
        if (DueNow(e)) queue.push_back({e.due, e.id, i});
    }
    std::make_heap(queue.begin(), queue.end(), later);

    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), later);
        const Due next = queue.back();
        queue.pop_back();
        // The callback may add calls (moving the vector), so work on the entry by index and take
        // the function out while it runs. Nothing is removed during an Update.
        Entry& e = entries[next.index];
        if (!DueNow(e)) continue;  // cancelled since
        ++e.runsThisUpdate;
        if (e.repeating) {
            // Steps from the due time, not from now, to keep the rhythm: with interval 0.25, due
            // 1.0 and now 1.6 it runs for 1.0, 1.25 and 1.5, then is due at 1.75.
            e.due = e.interval > 0.0f ? e.due + e.interval : now;
            if (e.runsThisUpdate >= MaxCatchUpPerUpdate && e.due <= now) {
                Log::Warning("Scheduler: a repeating call fell more than " +
                             std::to_string(MaxCatchUpPerUpdate) + " runs behind; the rest are skipped");
                e.due = now + e.interval;
            }
        } else {
            e.cancelled = true;  // done: no longer pending while it runs
        }
        std::function<void()> fn = std::move(e.fn);
        try {
            fn();
        } catch (const std::exception& ex) {
            // After this a repeating call still stays scheduled, and the rest of the queue runs.
            Log::Error(std::string("Scheduler: a scheduled call failed: ") + ex.what());
        }
        // Fetched again, as an Add in the callback may have reallocated the vector and left e
        // dangling.
        Entry& after = entries[next.index];
        if (after.repeating && !after.cancelled) {
            // Restored only for a live repeat; otherwise the function is destroyed with this
            // iteration.
            after.fn = std::move(fn);
            if (DueNow(after)) {
                queue.push_back({after.due, after.id, next.index});
                std::push_heap(queue.begin(), queue.end(), later);
            }
        }
    }

    --updating;
    Compact();
}

void Scheduler::Clear() {
    for (auto& e : entries) e.cancelled = true;
    now = 0.0;
    // Matches the current frame so that a call added next takes its due time from the zeroed clock
    // at once.
    if (updating == 0) frameAtLastUpdate = Time::frameCount;
    if (updating == 0) Compact();
}

// Shifts the remaining entries, so it must run only while no Update holds indices into the list.
void Scheduler::Compact() {
    std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
}

}  // namespace cv
