#pragma once
// Tweens: values animated over frame time with an easing curve, run by a TweenManager.
//
//   TweenFloat(node, 0.0f, 1.0f, 0.3f, [node](float a) { node->SetAlpha(a); })
//       .SetEase(Ease::OutBack)
//       .SetDelay(0.1f)
//       .OnComplete([] { ... });
//
// A tween starts with the next Update (its setter is not called at creation), calls its setter
// every Update while it plays, and once more with the exact end value when it finishes. After it
// finishes or is killed it never calls its setter again, and its handle turns inactive. Tweens
// are grouped by target so that an object can kill its own tweens when it goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/time/easing.h"

namespace cv {

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

class TweenManager;

enum class LoopType {
    Restart,  // every loop runs from start to end
    Yoyo,     // loops alternate forwards and backwards
};

// A handle to a tween (or a sequence) of a manager. Copyable; every call is safe after the
// tween has ended and then does nothing. A handle must not outlive its manager.
class Tween {
  public:
    using Id = std::uint64_t;

    Tween() = default;
    Tween(TweenManager* manager, Id id) : manager(manager), id(id) {}

    Tween& SetEase(Ease ease);
    // Seconds to wait before the first loop.
    Tween& SetDelay(float seconds);
    // Called once when the tween finishes (or is killed with complete = true). Replaces an
    // earlier callback.
    Tween& OnComplete(std::function<void()> fn);
    // Number of loops: 1 plays once, -1 forever. Less than -1 or 0 count as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With true the tween follows real time and ignores Time::timeScale.
    Tween& SetUpdate(bool unscaledTime);
    Tween& Pause();
    Tween& Play();

    // Ends the tween now. With `complete` it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const;   // not yet finished nor killed
    bool IsPlaying() const;  // active and not paused
    // Seconds of one loop without the delay (0 when inactive).
    float Duration() const;
    const void* Target() const;
    Id GetId() const { return id; }
    TweenManager* Manager() const { return manager; }

  protected:
    detail::TweenCore* Core() const;

    TweenManager* manager = nullptr;
    Id id = 0;
};

// Tweens played one after another or together on a timeline. Items are positioned when added:
// Append at the current end, Join with the previous item, Insert at a given time. A tween added
// to a sequence is played by it (its own delay and loops count; infinite loops count as one)
// and no longer on its own. The sequence follows linear time unless given an ease. With loops,
// callbacks and the items' OnComplete run again on every forward pass; a Yoyo sequence's
// backward passes only move the values back.
class Sequence : public Tween {
  public:
    Sequence() = default;  // an empty handle
    explicit Sequence(const void* target);
    Sequence(TweenManager& manager, const void* target);

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    // Seconds of one loop of the timeline as built so far.
    float Length() const;

  private:
    detail::SequenceCore* SeqCore() const;
};

class TweenManager {
  public:
    using Id = Tween::Id;

    static TweenManager& Main();

    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Value tweens. The setter gets the value for the eased progress; a duration of 0 or less
    // sets the end value at the next Update.
    Tween TweenFloat(const void* target, float from, float to, float duration,
                     std::function<void(float)> setter);
    Tween TweenVec2(const void* target, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);
    Tween TweenVec3(const void* target, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
    // Channels stay within 0..1 even when the ease overshoots.
    Tween TweenColor(const void* target, Color from, Color to, float duration,
                     std::function<void(Color)> setter);
    // A shake around `base`: it swings out to base + punch, then back and forth `vibrato` times
    // with falling strength, and ends exactly at base. `elasticity` (0..1) is how far the swings
    // go past base on the other side. Linear ease unless changed.
    Tween Punch(const void* target, Vec2 base, Vec2 punch, float duration, int vibrato, float elasticity,
                std::function<void(Vec2)> setter);
    Sequence MakeSequence(const void* target);

    // One frame: advances every playing tween; unscaled ones by `unscaledDeltaTime` (the
    // one-argument form uses `deltaTime` for both). Tweens created during the Update start in
    // the next one.
    void Update(float deltaTime);
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kills every tween and sequence of the target; with `complete` each first jumps to its end
    // and calls its OnComplete. Returns how many were killed. Safe from inside callbacks.
    int KillTarget(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    // Kills everything without completing.
    void Clear();
    // Live tweens, those inside sequences included.
    int ActiveCount() const;
    // True while a tween or sequence that will come to an end is playing (waiting out its delay
    // counts): something on screen is moving on purpose. Endless loops are ambient motion and
    // paused tweens move nothing, so neither counts.
    bool IsAnimating() const;

    // Used by the handles and sequences.
    detail::TweenCore* Find(Id id) const;  // live tweens only
    Tween Add(std::unique_ptr<detail::TweenCore> core);
    void Kill(detail::TweenCore* core, bool complete);

  private:
    void Compact();

    std::vector<std::unique_ptr<detail::TweenCore>> cores;  // sorted by id
    Id lastId = 0;
    bool updating = false;
    int busy = 0;  // callbacks may be on the stack: no compaction
};

// The same factories on TweenManager::Main().
Tween TweenFloat(const void* target, float from, float to, float duration, std::function<void(float)> setter);
Tween TweenVec2(const void* target, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);
Tween TweenVec3(const void* target, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
Tween TweenColor(const void* target, Color from, Color to, float duration, std::function<void(Color)> setter);
Tween Punch(const void* target, Vec2 base, Vec2 punch, float duration, int vibrato, float elasticity,
            std::function<void(Vec2)> setter);

}  // namespace cv
