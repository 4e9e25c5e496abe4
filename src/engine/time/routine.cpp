/*
 * Runs coroutines across frames: a routine suspends by storing a wait in its promise, and the
 * runner's Update tests that wait and resumes the routine once it is over. Nested routines form a
 * chain through the parent and child pointers; the innermost one holds the active wait, and its
 * end hands control back to its parent. Routine code and destructors may call back into the
 * runner, so stopping first marks an entry, destroying skips frames marked as running, and erasing
 * waits until depth is 0 and no Update is running.
 */
#include "engine/time/routine.h"

#include <cmath>
#include <string>

#include "common/log.h"
#include "engine/time/time.h"

namespace cv {

namespace {

double SafeSeconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0;
}

// Finds the innermost awaited routine. Its wait is the one to test and its frame the one to
// resume; an outer routine must stay suspended until its child ends.
Routine::promise_type& Leaf(Routine::promise_type& top) {
    Routine::promise_type* p = &top;
    while (p->child != nullptr) p = p->child;
    return *p;
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// ---- Routine ----

coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    if (p.parent) {
        Handle parent = p.parent;
        // Unlinked first, because the parent's next wait must be found by Leaf, which would
        // otherwise still stop at the finished child.
        parent.promise().child = nullptr;
        return parent;  // the awaiting routine goes on in the same frame
    }
    // A top routine has no parent to go on with, so control returns to the resume call in
    // RoutineRunner::Resume.
    return noop_coroutine();
}

suspend_always Routine::promise_type::await_transform(WaitFrame) {
    // Starts from a blank wait so that elapsed time or a condition from the previous one cannot
    // carry over; Resume stamps it once the routine has suspended.
    wait = {};
    wait.kind = detail::WaitKind::Frame;
    return {};
}

suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = {};
    wait.kind = detail::WaitKind::Seconds;
    wait.seconds = SafeSeconds(w.seconds);
    return {};
}

suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    wait = {};
    wait.kind = detail::WaitKind::SecondsRealtime;
    wait.seconds = SafeSeconds(w.seconds);
    return {};
}

suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = detail::WaitKind::Until;
    wait.condition = std::move(w.condition);
    return {};
}

suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = {};
    wait.kind = detail::WaitKind::While;
    wait.condition = std::move(w.condition);
    return {};
}

coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle self) noexcept {
    promise_type& c = child.handle.promise();
    c.parent = self;
    self.promise().child = &c;
    self.promise().wait = {};
    return child.handle;  // the child runs now, up to its first wait
}

void Routine::promise_type::ChildAwaiter::await_resume() {
    // An error travels up the chain one await at a time; uncaught, it ends in the top promise,
    // where Resume logs it.
    if (child.handle && child.handle.promise().error) std::rethrow_exception(child.handle.promise().error);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// ---- RoutineRunner ----

RoutineRunner& RoutineRunner::Main() {
    static RoutineRunner instance;
    return instance;
}

RoutineRunner::RoutineRunner() : frameAtLastUpdate(Time::frameCount) {}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries) e->stopped = true;
    // The raised depth keeps Compact from erasing entries during this walk when a dying routine's
    // locals call Stop or Start.
    ++depth;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Routine dying = std::move(entries[i]->routine);
    }
    --depth;
}

std::uint64_t RoutineRunner::CurrentStamp() const {
    if (inUpdate) return updateIndex;
    // Started after the app loop began a new frame but before this frame's Update: the wait
    // belongs to the coming Update's frame and must not end in it.
    if (Time::frameCount != frameAtLastUpdate) return updateIndex + 1;
    return updateIndex;
}

RoutineRunner::Id RoutineRunner::Start(const void* owner, Routine routine) {
    if (routine.Done()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId;
    entry->owner = owner;
    entry->routine = std::move(routine);
    Entry& ref = *entry;
    entries.push_back(std::move(entry));
    // Copied now because Compact may free the entry if the routine ends in its first run.
    const Id id = ref.id;
    Resume(ref);
    DestroyStopped();
    Compact();
    return id;
}

void RoutineRunner::Resume(Entry& entry) {
    Routine::promise_type& top = entry.routine.handle.promise();
    Routine::promise_type& leaf = Leaf(top);
    // Keeps DestroyStopped from destroying this frame while it executes, even if the routine stops
    // itself.
    entry.running = true;
    ++depth;
    Routine::Handle::from_promise(leaf).resume();
    --depth;
    entry.running = false;

    if (entry.routine.handle.done()) {
        if (top.error) Log::Error("Routine failed: " + Describe(top.error));
        entry.stopped = true;
    } else {
        // Looks up the leaf again: the resumed one may have ended or begun awaiting a child.
        Leaf(top).wait.stamp = CurrentStamp();
    }
}

bool RoutineRunner::WaitOver(Entry& entry, detail::RoutineWait& wait, double dt, double unscaledDt) {
    switch (wait.kind) {
        case detail::WaitKind::None:
        case detail::WaitKind::Frame:
            return true;
        case detail::WaitKind::Seconds:
            wait.elapsed += dt;
            // The tolerance absorbs rounding: three steps of 0.1f sum to about 0.3000000045, just
            // short of 0.3f, which is about 0.3000000119.
            return wait.elapsed + Time::DueTolerance >= wait.seconds;
        case detail::WaitKind::SecondsRealtime:
            wait.elapsed += unscaledDt;
            return wait.elapsed + Time::DueTolerance >= wait.seconds;
        case detail::WaitKind::Until:
        case detail::WaitKind::While: {
            if (!wait.condition) return true;
            bool holds = false;
            try {
                holds = wait.condition();
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine failed: its wait condition threw: ") + e.what());
                entry.stopped = true;
                return false;
            }
            return wait.kind == detail::WaitKind::Until ? holds : !holds;
        }
    }
    return true;
}

void RoutineRunner::Update(float deltaTime) {
    Update(deltaTime, deltaTime);
}

void RoutineRunner::Update(float deltaTime, float unscaledDeltaTime) {
    if (inUpdate) {
        Log::Warning("RoutineRunner: Update called from inside a routine; ignored");
        return;
    }
    const double dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0;
    const double udt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0;
    inUpdate = true;
    ++updateIndex;
    frameAtLastUpdate = Time::frameCount;
    ++depth;

    const std::size_t count = entries.size();  // routines started from here on wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are held by pointer, so this reference survives a Start that grows the vector,
        // and Compact erases nothing while inUpdate is set.
        Entry& e = *entries[i];
        if (e.stopped || e.running || e.routine.Done()) continue;
        detail::RoutineWait& wait = Leaf(e.routine.handle.promise()).wait;
        if (wait.stamp >= updateIndex) continue;
        if (WaitOver(e, wait, dt, udt) && !e.stopped) Resume(e);
    }

    --depth;
    // Cleared before the cleanup, since Compact returns at once while either guard is set.
    inUpdate = false;
    DestroyStopped();
    Compact();
}

void RoutineRunner::Stop(Id id) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->id == id) entries[i]->stopped = true;
    }
    DestroyStopped();
    Compact();
}

void RoutineRunner::StopAll(const void* owner) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->owner == owner) entries[i]->stopped = true;
    }
    DestroyStopped();
    Compact();
}

void RoutineRunner::Clear() {
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->stopped = true;
    // Makes a routine started next in this frame eligible in the coming Update instead of the one
    // after.
    if (!inUpdate) frameAtLastUpdate = Time::frameCount;
    DestroyStopped();
    Compact();
}

bool RoutineRunner::IsRunning(Id id) const {
    for (const auto& e : entries) {
        if (e->id == id) return !e->stopped && !e->routine.Done();
    }
    return false;
}

int RoutineRunner::RunningCount() const {
    int n = 0;
    for (const auto& e : entries) {
        if (!e->stopped && !e->routine.Done()) ++n;
    }
    return n;
}

void RoutineRunner::DestroyStopped() {
    // Destroying a frame runs its locals' destructors, which may start or stop routines: walk
    // by index and keep the vector as it is until Compact.
    ++depth;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (e.stopped && !e.running && e.routine.Valid()) {
            // Moved out first, so a nested DestroyStopped finds the entry empty and cannot destroy
            // the same frame twice.
            Routine dying = std::move(e.routine);
        }
    }
    --depth;
}

void RoutineRunner::Compact() {
    if (depth > 0 || inUpdate) return;
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) {
        return e->stopped && !e->running && !e->routine.Valid();
    });
}

}  // namespace cv
