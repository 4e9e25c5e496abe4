#pragma once
// Particles that fly from where resources were gained to their bar in the top panel, which
// holds the amount back and counts it up as they arrive. Pooled, kept across scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Image;
class Node;
class RectTransform;
class ResourceViewBar;

class ResourceFlyer : public Component {
  public:
    static constexpr const char* TemplateName = "UI/ResourceFlyer";
    static constexpr int SortingOrder = 950;  // over every screen and window, under the curtain
    static constexpr float ParticleSize = 56.0f;

    // `from` is a screen point (pixels, origin bottom-left). Up to 10 particles carry the value
    // in equal parts. With no bar of `type` nothing flies and no callback runs; a value below 1
    // sends no particle, and onAllFly then runs a frame later so a caller never waits forever.
    static void Fly(Vec2 from, const std::string& type, float value, std::function<void()> onAllFly,
                    std::function<void(int)> onOneFly, float duration);
    static void Fly(RectTransform* from, const std::string& type, float value, std::function<void()> onAllFly,
                    std::function<void(int)> onOneFly, float duration);

    // The live flyer (made when asked to).
    static ResourceFlyer* Instance(bool create = true);
    // Every particle ever made (hidden ones are free for reuse).
    const std::vector<Image*>& Stack() const { return stack; }
    Vec2 OffsetRange() const { return offsetRange; }
    void SetOffsetRange(Vec2 value) { offsetRange = value; }

    static void RegisterTemplate();
    static Node* Build(Node* parent);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Flight {
        Vec2 from;
        std::string type;
        int count = 0;
        float step = 0.0f;
        Ref<ResourceViewBar> bar;
        std::function<void()> onAllFly;
        std::function<void(int)> onOneFly;
        float duration = 0.0f;
    };
    void Launch(const Flight& flight);
    void LaunchParticle(const std::shared_ptr<Flight>& flight, int index);
    // A hidden particle from the pool, or a new one.
    Image* TakeParticle();

    static inline Ref<ResourceFlyer> instance;
    Vec2 offsetRange{30.0f, 60.0f};
    std::vector<Image*> stack;
};

}  // namespace cv
