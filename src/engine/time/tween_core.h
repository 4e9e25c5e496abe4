#pragma once
// The tween records behind the Tween handles (internal to the tween module).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/time/easing.h"
#include "engine/time/tween.h"

namespace cv::detail {

class SequenceCore;

class TweenCore {
  public:
    // Whole loops passed in one step beyond this are skipped without rendering each.
    static constexpr std::int64_t MaxLoopCatchUp = 1000;

    virtual ~TweenCore() = default;

    // Seconds of one loop.
    virtual double LoopDuration() const = 0;
    // Delay plus every loop; inside a sequence infinite loops count as one.
    double NestedLength() const;
    // Loops to play: -1 forever (only on its own), otherwise at least 1.
    std::int64_t EffectiveLoops() const;

    // Moves to `pos` seconds since the tween began (delay included) and shows that state.
    // Reaching the end shows the end value and calls OnComplete once.
    void Seek(double pos);
    void Advance(double dt) { Seek(position + dt); }
    // Jumps to the end, calls OnComplete (unless already called) and ends.
    void CompleteNow();
    // Ends without showing anything more.
    void Kill();
    // Back to the state before the first frame, for a sequence starting a new loop.
    virtual void ResetForLoop();

    Tween::Id id = 0;
    const void* target = nullptr;
    Ease ease = DefaultEase;
    double delay = 0.0;
    std::int64_t loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    std::function<void()> onComplete;

    SequenceCore* parent = nullptr;  // the sequence that plays this one
    bool dead = false;               // finished or killed: never shows anything again
    bool erasable = false;           // marked by the manager while compacting
    // Set by a parent playing backwards: values still show, callbacks wait for a forward pass.
    bool suppressCallbacks = false;

  protected:
    // Shows time `t` (0..LoopDuration) of loop `loop`.
    virtual void Render(double t, std::int64_t loop) = 0;
    // A loop ends in a step that goes on into the next one (a sequence finishes what is left).
    virtual void OnLoopEnd(std::int64_t loop) {}
    // A new loop begins (callbacks of sequences fire again).
    virtual void OnLoopStart(std::int64_t loop) {}
    virtual void OnKilled() {}

    void FireComplete();
    bool IsForwardLoop(std::int64_t loop) const { return loopType == LoopType::Restart || loop % 2 == 0; }

  private:
    void AdvanceLoopsTo(std::int64_t loop);
    void ReachEnd();
    void Show(double t, std::int64_t loop);

    double position = 0.0;
    std::int64_t currentLoop = 0;
    bool shown = false;       // something has been shown since the (loop) start
    bool atEnd = false;       // the end value is what was shown last
    bool endReached = false;  // OnComplete has been called (for this loop of the parent)
};

// A tween of one value: the apply function gets the eased progress (0 at from, 1 at to).
class ValueCore : public TweenCore {
  public:
    ValueCore(double duration, std::function<void(float)> apply)
        : duration(duration), apply(std::move(apply)) {}
    double LoopDuration() const override { return duration; }

  protected:
    void Render(double t, std::int64_t loop) override;

  private:
    double duration;
    std::function<void(float)> apply;
};

class SequenceCore : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }
    double LoopDuration() const override;

    enum class AddResult { Added, Ended, InASequence, WouldContainItself };
    AddResult Add(double start, TweenCore* tween);
    void AddCallback(double start, std::function<void()> fn);
    void ExtendTo(double end) { intervalEnd = end > intervalEnd ? end : intervalEnd; }
    double LastStart() const { return lastStart; }
    void ResetForLoop() override;

  protected:
    void Render(double t, std::int64_t loop) override;
    void OnLoopEnd(std::int64_t loop) override { Render(LoopDuration(), loop); }
    void OnLoopStart(std::int64_t loop) override;
    void OnKilled() override;

  private:
    struct Item {
        double start = 0.0;
        TweenCore* tween = nullptr;  // or a callback:
        std::function<void()> callback;
        bool fired = false;
    };
    void Insert(Item item);
    void ResetItems();

    std::vector<Item> items;  // by start time; equal starts keep the order they were added
    double intervalEnd = 0.0;
    double lastStart = 0.0;
};

}  // namespace cv::detail
