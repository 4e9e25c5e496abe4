#include "engine/time/scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "common/log.h"
#include "engine/time/time.h"

namespace cv {

Scheduler& Scheduler::Main() {
    static Scheduler instance;
    return instance;
}

namespace {

double SafeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0; }

}  // namespace

Scheduler::Id Scheduler::Add(const void* owner, double due, float interval, bool repeating,
                             std::function<void()> fn) {
    if (!fn) return 0;
    Entry e;
    e.id = ++lastId;
    e.owner = owner;
    e.due = due;
    e.interval = interval;
    e.repeating = repeating;
    e.addedThisUpdate = updating > 0;
    e.fn = std::move(fn);
    entries.push_back(std::move(e));
    return lastId;
}

Scheduler::Id Scheduler::Delay(const void* owner, float seconds, std::function<void()> fn) {
    return Add(owner, now + SafeSeconds(seconds), 0.0f, false, std::move(fn));
}

Scheduler::Id Scheduler::Repeat(const void* owner, float firstDelay, float interval, std::function<void()> fn) {
    const float step = static_cast<float>(SafeSeconds(interval));
    return Add(owner, now + SafeSeconds(firstDelay), step, true, std::move(fn));
}

void Scheduler::Cancel(Id id) {
    for (auto& e : entries) {
        if (e.id == id) e.cancelled = true;
    }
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
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.cancelled; }));
}

bool Scheduler::HasPending(const void* owner) const {
    return std::any_of(entries.begin(), entries.end(),
                       [owner](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

int Scheduler::NextDue() const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const Entry& e = entries[i];
        if (e.cancelled || e.addedThisUpdate || e.due > now + Time::DueTolerance) continue;
        // A per-frame repeat runs once per Update; others catch up to the cap.
        const int cap = (e.repeating && e.interval <= 0.0f) ? 1 : MaxCatchUpPerUpdate;
        if (e.runsThisUpdate >= cap) continue;
        if (best < 0 || e.due < entries[best].due) best = i;  // ties keep the older call first
    }
    return best;
}

void Scheduler::Update(float deltaTime) {
    if (updating > 0) {
        Log::Warning("Scheduler: Update called from inside a scheduled call; ignored");
        return;
    }
    ++updating;
    if (std::isfinite(deltaTime) && deltaTime > 0.0f) now += deltaTime;
    for (auto& e : entries) {
        e.addedThisUpdate = false;
        e.runsThisUpdate = 0;
    }

    for (int i = NextDue(); i >= 0; i = NextDue()) {
        // The callback may add calls (moving the vector), so work on the entry by index and take
        // the function out while it runs.
        Entry& e = entries[i];
        const Id id = e.id;
        ++e.runsThisUpdate;
        if (e.repeating) {
            e.due = e.interval > 0.0f ? e.due + e.interval : now;
            if (e.runsThisUpdate >= MaxCatchUpPerUpdate && e.due <= now) {
                Log::Warning("Scheduler: a repeating call fell more than " + std::to_string(MaxCatchUpPerUpdate) +
                             " runs behind; the rest are skipped");
                e.due = now + e.interval;
            }
        } else {
            e.cancelled = true;  // done: no longer pending while it runs
        }
        std::function<void()> fn = std::move(e.fn);
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Scheduler: a scheduled call failed: ") + ex.what());
        }
        Entry& after = entries[i];  // same index: nothing is removed during an Update
        if (after.id == id && after.repeating && !after.cancelled) after.fn = std::move(fn);
    }

    --updating;
    Compact();
}

void Scheduler::Clear() {
    for (auto& e : entries) e.cancelled = true;
    now = 0.0;
    if (updating == 0) Compact();
}

void Scheduler::Compact() {
    std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
}

}  // namespace cv
