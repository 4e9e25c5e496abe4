/*
 * Sends pooled icon particles from a screen point to a resource bar. Fly puts the whole value on
 * hold at the bar and schedules Launch, which starts up to ten staggered particles. Each one
 * scatters, travels to the bar's current position and, on landing, releases its share of the hold
 * before the callbacks run. Flight data is shared by the particles' tweens, while a single live
 * instance owns the pool and survives scene changes.
 */
#include "village/widgets/resource_flyer.h"

#include <algorithm>
#include <cmath>

#include "economy/key_value_list.h"
#include "engine/assets/templates.h"
#include "engine/device/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "shell/shell_ui.h"
#include "village/widgets/resource_view_bar.h"

namespace cv {
namespace {

constexpr int MaxParticles = 10;
constexpr float LaunchStagger = 0.075f;  // seconds between two particles' starts
constexpr float BurstShare = 0.2f;       // of the duration: the scatter out from the start
constexpr float TravelShare = 0.45f;     // of the duration: the trip to the bar

// Ignores case and returns null when no registered bar has this type.
ResourceViewBar* FindBar(const std::string& type) {
    for (ResourceViewBar* bar : ResourceViewBar::Bars()) {
        if (EqualsIgnoreCase(bar->Type(), type)) return bar;
    }
    return nullptr;
}

// The random sign leaves a gap around zero: the default range of 30 to 60 gives offsets from -60
// to -30 or from 30 to 60, so particles leave the start point on both axes.
float SignedDistance(Vec2 range) {
    const float distance = Random::Range(range.x, range.y);
    return Random::Value() < 0.5f ? -distance : distance;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

void ResourceFlyer::Fly(Vec2 from, const std::string& type, float value, std::function<void()> onAllFly,
                        std::function<void(int)> onOneFly, float duration) {
    ResourceFlyer* flyer = Instance(true);
    if (flyer == nullptr) return;
    // NaN and negative amounts send nothing.
    const float capped = value > 0.0f ? std::min(value, static_cast<float>(MaxParticles)) : 0.0f;
    // The cap is applied before the cast, so a huge value cannot overflow the int. A value of 25
    // sends 10 particles worth 2.5 each; 3.6 sends 3 worth 1.2 each, so the fraction is not lost.
    const int count = static_cast<int>(std::floor(capped));
    ResourceViewBar* bar = FindBar(type);
    if (bar == nullptr) return;
    bar->Hold(value);

    Flight flight;
    flight.from = from;
    flight.type = type;
    flight.count = count;
    flight.step = count > 0 ? value / static_cast<float>(count) : 0.0f;
    // A Ref rather than a raw pointer, because the bar may be destroyed while particles are in the
    // air.
    flight.bar = Ref<ResourceViewBar>(bar);
    flight.onAllFly = std::move(onAllFly);
    flight.onOneFly = std::move(onOneFly);
    flight.duration = duration;
    // The bar takes the hold into its number before the first particle shows.
    Scheduler::Main().Delay(flyer, 0.0f, [flyer, flight] { flyer->Launch(flight); });
}

void ResourceFlyer::Fly(RectTransform* from, const std::string& type, float value, std::function<void()> onAllFly,
                        std::function<void(int)> onOneFly, float duration) {
    if (from == nullptr) return;
    Fly(from->LocalPointToScreenPoint({0.0f, 0.0f}), type, value, std::move(onAllFly), std::move(onOneFly),
        duration);
}

void ResourceFlyer::Launch(const Flight& flight) {
    if (flight.count <= 0) {
        if (flight.onAllFly) flight.onAllFly();
        return;
    }
    // The tween callbacks outlive this call, so they share ownership of one copy.
    auto shared = std::make_shared<Flight>(flight);
    for (int i = 0; i < flight.count; ++i) LaunchParticle(shared, i);
}

void ResourceFlyer::LaunchParticle(const std::shared_ptr<Flight>& flight, int index) {
    Image* particle = TakeParticle();
    Node* node = particle->node();
    RectTransform* rt = particle->GetRectTransform();
    // The tweens below are started on three different targets: node, image and rect. All three are
    // cleared so that leftovers cannot move or fade a reused particle.
    TweenManager::Main().KillTarget(node);
    TweenManager::Main().KillTarget(particle);
    TweenManager::Main().KillTarget(rt);

    particle->SetIcon(flight->type);
    particle->SetAlpha(0.0f);
    node->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Activation also marks the particle as taken; without it the next TakeParticle call would
    // return the same one.
    node->SetActive(true);
    node->SetAsLastSibling();
    node->SetPosition({flight->from.x, flight->from.y, 0.0f});

    // With a duration of 1 s, the first particle lands after 0.65 s (0.2 burst plus 0.45 travel)
    // and the tenth, delayed by 0.675 s, after 1.325 s.
    const float delay = LaunchStagger * static_cast<float>(index);
    const float burst = BurstShare * flight->duration;
    const Vec2 scatter{SignedDistance(offsetRange), SignedDistance(offsetRange)};
    DOScale(node, 2.0f, burst).SetDelay(delay);
    DOFade(particle, 1.0f, burst).SetDelay(delay);
    // The anchored position is read after SetPosition above, so the scatter is relative to the
    // launch point.
    DOAnchorPos(rt, rt->AnchoredPosition() + scatter, burst).SetDelay(delay).OnComplete([particle, flight, index] {
        // The trip follows the bar, which may still be settling into its row.
        Node* n = particle->node();
        const Vec3 start = n->Position();
        // Remembers the last known aim. If the bar vanishes mid-trip the particle continues to
        // that point, and if it was already gone the particle fades where it is.
        auto target = std::make_shared<Vec3>(start);
        auto aim = [flight, target] {
            if (ResourceViewBar* bar = flight->bar.Get()) {
                Node* mark = bar->Icon() != nullptr ? bar->Icon()->node() : bar->node();
                *target = mark->Position();
            }
            return *target;
        };
        TweenManager::Main()
            .TweenFloat(particle, 0.0f, 1.0f, TravelShare * flight->duration,
                        [particle, start, aim](float t) {
                            Node* moving = particle->node();
                            const Vec3 end = aim();
                            moving->SetPosition(Lerp(start, {end.x, end.y, start.z}, t));
                            // Scale runs from 2 to 1 and alpha from 1 to 0, picking up where the
                            // burst ended so nothing jumps.
                            const float s = 2.0f - t;
                            moving->SetLocalScale({s, s, 1.0f});
                            particle->SetAlpha(1.0f - t);
                        })
            .SetEase(Ease::InExpo)
            .OnComplete([particle, flight, index] {
                if (ResourceViewBar* bar = flight->bar.Get()) bar->Bump(flight->step);
                particle->node()->SetActive(false);
                if (flight->onOneFly) flight->onOneFly(index);
                // All particles take equally long and start in index order, so the highest index
                // lands last and stands for the whole flight.
                if (index == flight->count - 1 && flight->onAllFly) flight->onAllFly();
            });
    });
}

// The particle comes back inactive and the caller must activate it. The pool grows when every
// particle is in use.
Image* ResourceFlyer::TakeParticle() {
    for (Image* particle : stack) {
        if (!particle->node()->ActiveSelf()) return particle;
    }
    RectTransform* rt = ui::MakeFixed(node(), "Particle", {0.5f, 0.5f}, {0.0f, 0.0f}, {ParticleSize, ParticleSize});
    auto* image = rt->node()->AddComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    rt->node()->SetActive(false);
    stack.push_back(image);
    return image;
}

// Creation relies on Awake to fill in the instance, so the result is read back from there and may
// be null.
ResourceFlyer* ResourceFlyer::Instance(bool create) {
    if (ResourceFlyer* live = instance.Get()) return live;
    if (!create) return nullptr;
    RegisterTemplate();
    Templates::Instantiate(TemplateName, nullptr);
    return instance.Get();
}

void ResourceFlyer::Awake() {
    ResourceFlyer* live = instance.Get();
    // The first flyer wins; a duplicate destroys its own node and never becomes the instance.
    if (live != nullptr && live != this) {
        node()->Destroy();
        return;
    }
    instance = Ref<ResourceFlyer>(this);
    SceneManager::Main().DontDestroyOnLoad(node()->Root());
}

void ResourceFlyer::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the reference to the live flyer.
    if (instance.Get() == this) instance.Reset();
}

void ResourceFlyer::RegisterTemplate() {
    if (!Templates::IsRegistered(TemplateName)) Templates::Register(TemplateName, &Build);
}

Node* ResourceFlyer::Build(Node* parent) {
    // Without a parent, the flyer gets its own canvas in the kept scene; with one, it becomes a
    // plain child.
    Node* root = parent != nullptr ? parent->CreateChild("ResourceFlyer")
                                   : ui::MakeCanvas(SceneManager::Main().KeptScene(), "ResourceFlyer", SortingOrder);
    if (root->GetRectTransform() == nullptr) root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<ResourceFlyer>();
    return root;
}

}  // namespace cv
