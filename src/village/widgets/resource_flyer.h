#pragma once
// Particles that fly from where resources were gained to their bar in the top panel, which
// holds the amount back and counts it up as they arrive. Pooled, kept across scenes.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Image;
class RectTransform;

class ResourceFlyer : public Component {
  public:
    static constexpr const char* TemplateName = "UI/ResourceFlyer";

    // `from` is a screen point (pixels, origin bottom-left). With no bar of `type` nothing flies
    // and no callback runs.
    static void Fly(Vec2 from, const std::string& type, float value, std::function<void()> onAllFly,
                    std::function<void(int)> onOneFly, float duration);
    static void Fly(RectTransform* from, const std::string& type, float value, std::function<void()> onAllFly,
                    std::function<void(int)> onOneFly, float duration);

    // The live flyer (made when asked to).
    static ResourceFlyer* Instance(bool create = true);
    // Every particle ever made (hidden ones are free for reuse).
    const std::vector<Image*>& Stack() const { return stack; }
    Vec2 OffsetRange() const { return offsetRange; }

  private:
    Vec2 offsetRange{30.0f, 60.0f};
    std::vector<Image*> stack;
};

}  // namespace cv
