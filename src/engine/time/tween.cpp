/*
 * Owns the tween records and drives them frame by frame, while the handles given to callers carry
 * just a manager pointer and an id. A handle call looks its record up by id again, so a handle
 * whose tween has ended finds nothing and the call has no effect. The value factories wrap the
 * caller's setter in a function of eased progress, and Update feeds elapsed time to the records
 * that no sequence plays. Records can die in the middle of a walk, so a shared busy counter holds
 * back their removal until the outermost walk is over.
 */
#include "engine/time/tween.h"

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "engine/time/tween_core.h"

namespace cv {

using detail::TweenCore;
using detail::ValueCore;

namespace {

// Negative, NaN and infinite inputs all become 0, so stored delays and durations are finite and
// not negative.
double SafeSeconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0;
}

// Exact at both ends, so a finished tween shows exactly its end value.
float LerpExact(float a, float b, float e) {
    // The formula alone can miss b through rounding: with a = 1e8 and b = 1, b - a rounds to -1e8
    // and e = 1 would give 0. Values of e outside 0..1 extrapolate, which lets an overshooting
    // ease pass the end value.
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

}  // namespace

// ---- Tween handle ----

TweenCore* Tween::Core() const {
    return manager != nullptr ? manager->Find(id) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Core()) c->delay = SafeSeconds(seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        c->loops = (loops == -1 || loops >= 1) ? loops : 1;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* c = Core()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::Pause() {
    if (auto* c = Core()) c->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (auto* c = Core()) c->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    // Goes through the manager instead of calling the record directly, so that the busy count
    // covers any callback and the dead record is removed afterwards.
    if (auto* c = Core()) manager->Kill(c, complete);
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenCore* c = Core();
    if (c == nullptr) return false;
    // A sequence clears the paused flag of a tween it takes in, so pausing the sequence shows only
    // on an ancestor. The whole chain has to be asked.
    for (const TweenCore* p = c; p != nullptr; p = p->parent) {
        if (p->paused) return false;
    }
    return true;
}

float Tween::Duration() const {
    const TweenCore* c = Core();
    return c != nullptr ? static_cast<float>(c->LoopDuration()) : 0.0f;
}

const void* Tween::Target() const {
    const TweenCore* c = Core();
    return c != nullptr ? c->target : nullptr;
}

// ---- TweenManager ----

TweenManager& TweenManager::Main() {
    static TweenManager instance;
    return instance;
}

// Constructor and destructor are defined here because the header only forward-declares TweenCore,
// and a unique_ptr needs the complete type to delete it.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Binary search, valid because the records stay sorted by id. The result is a borrowed pointer
// that lasts until the record is compacted away, so it should not be kept across frames.
TweenCore* TweenManager::Find(Id id) const {
    if (id == 0) return nullptr;
    auto it = std::lower_bound(cores.begin(), cores.end(), id,
                               [](const std::unique_ptr<TweenCore>& c, Id v) { return c->id < v; });
    if (it == cores.end() || (*it)->id != id || (*it)->dead) return nullptr;
    return it->get();
}

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
    // Ids only grow and records are appended, which keeps the vector sorted for Find. The first id
    // is 1, leaving 0 for empty handles.
    core->id = ++lastId;
    cores.push_back(std::move(core));
    return Tween(this, lastId);
}

void TweenManager::Kill(TweenCore* core, bool complete) {
    // A completion callback may call back into the manager. Without the raised count, a nested
    // Kill would compact and free the record whose method is still running here.
    ++busy;
    if (complete) {
        core->CompleteNow();
    } else {
        core->Kill();
    }
    --busy;
    // Does nothing when this call came from a callback inside Update or KillTarget; the outermost
    // call then compacts.
    Compact();
}

Tween TweenManager::TweenFloat(const void* target, float from, float to, float duration,
                               std::function<void(float)> setter) {
    auto core =
        std::make_unique<ValueCore>(SafeSeconds(duration), [from, to, setter = std::move(setter)](float e) {
            if (setter) setter(LerpExact(from, to, e));
        });
    core->target = target;
    return Add(std::move(core));
}

Tween TweenManager::TweenVec2(const void* target, Vec2 from, Vec2 to, float duration,
                              std::function<void(Vec2)> setter) {
    auto core =
        std::make_unique<ValueCore>(SafeSeconds(duration), [from, to, setter = std::move(setter)](float e) {
            if (setter) setter({LerpExact(from.x, to.x, e), LerpExact(from.y, to.y, e)});
        });
    core->target = target;
    return Add(std::move(core));
}

Tween TweenManager::TweenVec3(const void* target, Vec3 from, Vec3 to, float duration,
                              std::function<void(Vec3)> setter) {
    auto core =
        std::make_unique<ValueCore>(SafeSeconds(duration), [from, to, setter = std::move(setter)](float e) {
            if (setter)
                setter({LerpExact(from.x, to.x, e), LerpExact(from.y, to.y, e), LerpExact(from.z, to.z, e)});
        });
    core->target = target;
    return Add(std::move(core));
}

Tween TweenManager::TweenColor(const void* target, Color from, Color to, float duration,
                               std::function<void(Color)> setter) {
    auto core = std::make_unique<ValueCore>(SafeSeconds(duration), [from, to,
                                                                    setter = std::move(setter)](float e) {
        // An empty setter is allowed: the tween still takes its time and completes, but shows
        // nothing.
        if (!setter) return;
        auto channel = [e](float a, float b) { return std::clamp(LerpExact(a, b, e), 0.0f, 1.0f); };
        setter({channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)});
    });
    core->target = target;
    return Add(std::move(core));
}

Tween TweenManager::Punch(const void* target, Vec2 base, Vec2 punch, float duration, int vibrato,
                          float elasticity, std::function<void(Vec2)> setter) {
    // Half-swings: the first out to the punch, then `vibrato` more, alternating sides. Full
    // strength up to the first peak, then falling linearly to nothing at the end.
    const int halfSwings = std::max(0, vibrato) + 1;
    // The sine reaches its first peak halfway through the first half-swing. With vibrato 3 there
    // are 4 half-swings, so the peak is at e = 0.125. The result is at most 0.5, so the division
    // by 1 - firstPeak further down cannot be by zero.
    const float firstPeak = 0.5f / static_cast<float>(halfSwings);
    const float back = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 0.0f;
    auto core = std::make_unique<ValueCore>(SafeSeconds(duration), [=, setter = std::move(setter)](float e) {
        if (!setter) return;
        // The float sine is not exactly zero at the end, so base is passed on directly. Progress
        // that an ease pushes outside 0..1 rests at base too.
        if (e <= 0.0f || e >= 1.0f) {
            setter(base);
            return;
        }
        const float swing = std::sin(Pi * static_cast<float>(halfSwings) * e);
        const float strength = e < firstPeak ? 1.0f : (1.0f - e) / (1.0f - firstPeak);
        // Only swings to the far side are scaled by the elasticity. With vibrato 3 and elasticity
        // 0.5, e = 0.375 gives swing -1 and strength 0.625 / 0.875, about 0.71, so the value is
        // about base - punch * 0.36.
        const float side = swing >= 0.0f ? swing : swing * back;
        setter(base + punch * (strength * side));
    });
    core->target = target;
    // Replaces the default ease so that the swings are evenly spaced in time.
    core->ease = Ease::Linear;
    return Add(std::move(core));
}

Sequence TweenManager::MakeSequence(const void* target) {
    return Sequence(*this, target);
}

void TweenManager::Update(float deltaTime) {
    Update(deltaTime, deltaTime);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested call would advance records whose Seek is still on the stack, so it is dropped and
    // its time is not made up later.
    if (updating) {
        Log::Warning("TweenManager: Update called from inside a tween callback; ignored");
        return;
    }
    // An unusable frame time becomes a step of 0, not a skipped frame: tweens are still advanced
    // and can show their start value.
    const double dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0;
    const double udt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0;
    updating = true;
    ++busy;
    // Setters and callbacks may add tweens (moving the vector of pointers, not the tweens); those
    // start in the next Update.
    const std::size_t count = cores.size();
    // Nothing is erased while busy is above 0, so every index below count stays valid even when
    // callbacks kill tweens.
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* c = cores[i].get();
        // Tweens inside a sequence get their time from it; advancing them here as well would move
        // them twice.
        if (c->dead || c->parent != nullptr || c->paused) continue;
        c->Advance(c->unscaled ? udt : dt);
    }
    --busy;
    updating = false;
    Compact();
}

int TweenManager::KillTarget(const void* target, bool complete) {
    int killed = 0;
    ++busy;
    // Tweens that the completions create for the same target are not killed.
    const std::size_t count = cores.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* c = cores[i].get();
        // Killing a sequence kills its items too. An item that died this way before the walk
        // reaches it is skipped and not counted.
        if (c->dead || c->target != target) continue;
        if (complete) {
            c->CompleteNow();
        } else {
            c->Kill();
        }
        ++killed;
    }
    --busy;
    Compact();
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(cores.begin(), cores.end(), [target](const std::unique_ptr<TweenCore>& c) {
        return !c->dead && c->target == target;
    });
}

void TweenManager::Clear() {
    // Sets the flag directly, so neither OnKilled nor OnComplete runs. Children need no separate
    // handling because every record is marked. During an Update the records stay in place until it
    // ends.
    for (auto& c : cores) c->dead = true;
    Compact();
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(cores.begin(), cores.end(),
                                          [](const std::unique_ptr<TweenCore>& c) { return !c->dead; }));
}

bool TweenManager::IsAnimating() const {
    // Tweens inside a sequence play as part of it: the sequence alone decides.
    return std::any_of(cores.begin(), cores.end(), [](const std::unique_ptr<TweenCore>& c) {
        // Without a parent, EffectiveLoops is -1 exactly for endless tweens, so this test leaves
        // them out.
        return !c->dead && !c->paused && c->parent == nullptr && c->EffectiveLoops() >= 0;
    });
}

void TweenManager::Compact() {
    if (busy > 0) return;
    // A dead tween inside a live sequence stays (the sequence still points at it).
    for (auto& c : cores) {
        bool liveAncestor = false;
        // The whole chain is checked, not just the direct parent: items of a dead inner sequence
        // stay as long as an outer sequence is alive.
        for (const TweenCore* p = c->parent; p != nullptr; p = p->parent) {
            if (!p->dead) {
                liveAncestor = true;
                break;
            }
        }
        c->erasable = c->dead && !liveAncestor;
    }
    // Marking is finished before anything is freed, because the loop above follows parent pointers
    // into other records. Erasing keeps the order, so the vector remains sorted by id.
    std::erase_if(cores, [](const std::unique_ptr<TweenCore>& c) { return c->erasable; });
}

// ---- free factories ----

Tween TweenFloat(const void* target, float from, float to, float duration,
                 std::function<void(float)> setter) {
    return TweenManager::Main().TweenFloat(target, from, to, duration, std::move(setter));
}
Tween TweenVec2(const void* target, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
    return TweenManager::Main().TweenVec2(target, from, to, duration, std::move(setter));
}
Tween TweenVec3(const void* target, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter) {
    return TweenManager::Main().TweenVec3(target, from, to, duration, std::move(setter));
}
Tween TweenColor(const void* target, Color from, Color to, float duration,
                 std::function<void(Color)> setter) {
    return TweenManager::Main().TweenColor(target, from, to, duration, std::move(setter));
}
Tween Punch(const void* target, Vec2 base, Vec2 punch, float duration, int vibrato, float elasticity,
            std::function<void(Vec2)> setter) {
    return TweenManager::Main().Punch(target, base, punch, duration, vibrato, elasticity, std::move(setter));
}

}  // namespace cv
