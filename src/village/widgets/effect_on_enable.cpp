/*
 * Replays an entrance by tweening position and opacity from the start values to a remembered home.
 * Play captures that home on its first run and whenever no tween of this component is running.
 * Both tweens use the component as their key, so one call can query or stop them together.
 */
#include "village/widgets/effect_on_enable.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace cv {

void EffectOnEnable::OnEnable() {
    Play();
}

bool EffectOnEnable::IsPlaying() const {
    return TweenManager::Main().IsTweening(this);
}

void EffectOnEnable::Play() {
    TweenManager& tweens = TweenManager::Main();
    // Shown again while still coming in: go back to the same home, not to where it was cut off.
    if (!hasHome || !tweens.IsTweening(this)) {
        const Vec3 p = node()->LocalPosition();
        homePos = {p.x, p.y};
        homeAlpha = CurrentAlpha();
        hasHome = true;
    }
    // Comes after the check above, which needs the old tweens, and before new ones start under the
    // same key.
    tweens.KillTarget(this);

    Node* n = node();
    if (!(fromPos == Vec2{0.0f, 0.0f})) {
        const float z = n->LocalPosition().z;
        n->SetLocalPosition({fromPos.x, fromPos.y, z});
        tweens
            .TweenVec2(this, fromPos, homePos, duration,
                       [n](Vec2 v) {
                           // Depth is read at each step, so a z changed meanwhile survives.
                           const float depth = n->LocalPosition().z;
                           n->SetLocalPosition({v.x, v.y, depth});
                       })
            .SetEase(ease);
    }
    if (std::fabs(fromAlpha - CurrentAlpha()) > 0.001f) {
        SetAlpha(fromAlpha);
        tweens.TweenFloat(this, fromAlpha, homeAlpha, duration, [this](float a) { SetAlpha(a); });
    }
}

// A CanvasGroup wins over a Graphic; with neither, opacity reads as 1 and SetAlpha does nothing.
float EffectOnEnable::CurrentAlpha() const {
    if (const auto* group = node()->GetComponent<CanvasGroup>()) return group->Alpha();
    if (const auto* graphic = node()->GetComponent<Graphic>()) return graphic->Alpha();
    return 1.0f;
}

void EffectOnEnable::SetAlpha(float value) {
    if (auto* group = node()->GetComponent<CanvasGroup>()) {
        group->SetAlpha(value);
    } else if (auto* graphic = node()->GetComponent<Graphic>()) {
        graphic->SetAlpha(value);
    }
}

}  // namespace cv
