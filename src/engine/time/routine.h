#pragma once
// Routines: work that spans frames, written as C++20 coroutines and resumed once per frame by a
// RoutineRunner.
//
//   Routine FadeIn(Panel* p) {
//       co_await WaitSeconds{0.5f};
//       p->Show();
//       co_await WaitUntil{[p] { return p->Ready(); }};
//       co_await OtherRoutine();   // runs to its end as one step of this one
//   }
//   RoutineRunner::Main().Start(this, FadeIn(panel));
//
// A routine does nothing until it is started (or awaited). Every wait lasts at least until the
// next frame, so a condition that is already true still costs one frame.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/compat/coroutine.h"

namespace cv {

// Resumes in the next frame.
struct WaitFrame {};
// Resumes in the first frame in which `seconds` of frame time (scaled) have passed.
struct WaitSeconds {
    float seconds = 0.0f;
};
// The same in real time, regardless of Time::timeScale.
struct WaitSecondsRealtime {
    float seconds = 0.0f;
};
namespace detail {

// g++ 12 destroys a temporary made inside a co_await expression twice. For a condition lambda
// that owns something (a captured shared_ptr, string or vector) that is a double free, so such
// lambdas are refused at compile time: capture pointers and plain values, or test the
// condition in a loop around WaitFrame. A std::function is moved out before the second
// destruction and is safe.
struct ConditionWait {
    std::function<bool()> condition;

    ConditionWait(std::function<bool()>&& c) : condition(std::move(c)) {}
    ConditionWait(const std::function<bool()>& c) : condition(c) {}
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>> && std::is_invocable_r_v<bool, F&>)
    ConditionWait(F&& f) : condition(std::forward<F>(f)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "a wait condition must capture only pointers and plain values (see ConditionWait)");
    }
};

}  // namespace detail

// Resumes in the first frame in which the condition holds (checked once per frame).
struct WaitUntil : detail::ConditionWait {
    using ConditionWait::ConditionWait;
};
// Resumes in the first frame in which the condition no longer holds.
struct WaitWhile : detail::ConditionWait {
    using ConditionWait::ConditionWait;
};

namespace detail {

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, Until, While };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    double elapsed = 0.0;
    std::function<bool()> condition;
    std::uint64_t stamp = 0;  // the runner's frame in which the wait began
};

}  // namespace detail

class Routine {
  public:
    struct promise_type;
    using Handle = coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineWait wait;
        promise_type* child = nullptr;  // the routine this one is awaiting, if any
        Handle parent;                  // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Waits: each stores itself here and suspends; the runner resumes when it is over.
        suspend_always await_transform(WaitFrame);
        suspend_always await_transform(WaitSeconds w);
        suspend_always await_transform(WaitSecondsRealtime w);
        suspend_always await_transform(WaitUntil w);
        suspend_always await_transform(WaitWhile w);
        // Awaiting a routine runs it at once until its first wait; this one goes on after it ends.
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& r);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }

  private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    coroutine_handle<> await_suspend(Handle self) noexcept;
    void await_resume();  // rethrows a failure of the child
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& r) {
    return ChildAwaiter{std::move(r)};
}

class RoutineRunner {
  public:
    using Id = std::uint64_t;  // 0 is never a valid id

    static RoutineRunner& Main();

    RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine at once up to its first wait, then once per Update while its waits end.
    // Returns its id (also for a routine that ended at once, which is then no longer running);
    // 0 for an empty routine.
    Id Start(const void* owner, Routine routine);
    // Safe at any time, also from inside the routine being stopped: it never resumes again and
    // its locals are destroyed as soon as it is not on the stack.
    void Stop(Id id);
    void StopAll(const void* owner);
    bool IsRunning(Id id) const;
    int RunningCount() const;

    // One frame: resumes every routine whose wait is over, each at most once. Routines started
    // during this frame wait for the next. Seconds waits count `deltaTime`, real-time waits
    // `unscaledDeltaTime` (the one-argument form uses `deltaTime` for both).
    void Update(float deltaTime);
    void Update(float deltaTime, float unscaledDeltaTime);
    // Stops everything.
    void Clear();

  private:
    struct Entry {
        Id id = 0;
        const void* owner = nullptr;
        Routine routine;
        bool stopped = false;
        bool running = false;  // on the stack right now
    };

    std::uint64_t CurrentStamp() const;
    void Resume(Entry& entry);
    bool WaitOver(Entry& entry, detail::RoutineWait& wait, double dt, double unscaledDt);
    void DestroyStopped();
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries;
    Id lastId = 0;
    std::uint64_t updateIndex = 0;
    std::uint64_t frameAtLastUpdate = 0;
    bool inUpdate = false;
    int depth = 0;  // resumes and updates on the stack
};

}  // namespace cv
