/*
 * Builds sequences by placing tweens, gaps and callbacks on the timeline of a SequenceCore. The
 * Sequence object is a handle: the core goes to the manager, and each call looks it up again
 * through SeqCore. Tweens pass through Joinable and then AddTo, which turn refusals into warnings
 * rather than failures, so a chain of calls goes on. When the core cannot be found, builder calls
 * do nothing.
 */
#include <cmath>

#include "common/log.h"
#include "engine/time/tween.h"
#include "engine/time/tween_core.h"

namespace cv {

using detail::SequenceCore;
using detail::TweenCore;

namespace {

double SafeSeconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0;
}

}  // namespace

Sequence::Sequence(const void* target) : Sequence(TweenManager::Main(), target) {}

Sequence::Sequence(TweenManager& m, const void* target) {
    auto core = std::make_unique<SequenceCore>();
    core->target = target;
    // The manager takes ownership here, so only its pointer and the id are kept.
    Tween t = m.Add(std::move(core));
    manager = t.Manager();
    id = t.GetId();
}

// Null when the lookup finds nothing or a core that is not a sequence; callers must check.
SequenceCore* Sequence::SeqCore() const {
    return dynamic_cast<SequenceCore*>(Core());
}

namespace {

TweenCore* Joinable(TweenManager* own, const Tween& tween) {
    if (tween.Manager() != own) {
        // A tween with no manager at all is turned down silently.
        if (tween.Manager() != nullptr) Log::Warning("Sequence: a tween of another manager cannot be added");
        return nullptr;
    }
    TweenCore* c = own->Find(tween.GetId());
    if (c == nullptr) Log::Warning("Sequence: a tween that has ended cannot be added");
    return c;
}

void AddTo(SequenceCore* s, double at, TweenCore* c) {
    if (s == nullptr || c == nullptr) return;
    switch (s->Add(at, c)) {
        case SequenceCore::AddResult::Added:
            break;
        case SequenceCore::AddResult::Ended:
            Log::Warning("Sequence: a tween that has ended cannot be added");
            break;
        case SequenceCore::AddResult::InASequence:
            Log::Warning("Sequence: the tween is already in a sequence");
            break;
        case SequenceCore::AddResult::WouldContainItself:
            Log::Warning("Sequence: a sequence cannot contain itself");
            break;
    }
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (SequenceCore* s = SeqCore()) AddTo(s, s->LoopDuration(), Joinable(manager, tween));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (SequenceCore* s = SeqCore()) AddTo(s, s->LastStart(), Joinable(manager, tween));
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (SequenceCore* s = SeqCore()) AddTo(s, SafeSeconds(at), Joinable(manager, tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // With a loop duration of 2, an interval of 0.5 extends it to 2.5; a negative or non-finite
    // one adds nothing.
    if (SequenceCore* s = SeqCore()) s->ExtendTo(s->LoopDuration() + SafeSeconds(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceCore* s = SeqCore()) s->AddCallback(s->LoopDuration(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    // A negative or non-finite position becomes 0, the start of the sequence.
    if (SequenceCore* s = SeqCore()) s->AddCallback(SafeSeconds(at), std::move(fn));
    return *this;
}

float Sequence::Length() const {
    const SequenceCore* s = SeqCore();
    return s != nullptr ? static_cast<float>(s->LoopDuration()) : 0.0f;
}

}  // namespace cv
