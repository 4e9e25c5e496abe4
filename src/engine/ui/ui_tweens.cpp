/*
 * Each shortcut reads the object's current value once as the start and gives the tween a lambda
 * that writes each new value back to the object. The object is both the tween's target and a raw
 * pointer captured by that lambda, so the tween must not outlive it. A null object gives a
 * default-made Tween and starts nothing.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/camera/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cv {

Tween DOAnchorPos(RectTransform* rt, Vec2 to, float duration) {
    if (rt == nullptr) return {};
    return TweenVec2(rt, rt->AnchoredPosition(), to, duration, [rt](Vec2 v) { rt->SetAnchoredPosition(v); });
}

Tween DOAnchorPosX(RectTransform* rt, float to, float duration) {
    if (rt == nullptr) return {};
    return TweenFloat(rt, rt->AnchoredPosition().x, to, duration, [rt](float v) { rt->SetAnchoredPositionX(v); });
}

Tween DOAnchorPosY(RectTransform* rt, float to, float duration) {
    if (rt == nullptr) return {};
    return TweenFloat(rt, rt->AnchoredPosition().y, to, duration, [rt](float v) { rt->SetAnchoredPositionY(v); });
}

Tween DOSizeDelta(RectTransform* rt, Vec2 to, float duration) {
    if (rt == nullptr) return {};
    return TweenVec2(rt, rt->SizeDelta(), to, duration, [rt](Vec2 v) { rt->SetSizeDelta(v); });
}

Tween DOLocalMove(Node* node, Vec3 to, float duration) {
    if (node == nullptr) return {};
    return TweenVec3(node, node->LocalPosition(), to, duration, [node](Vec3 v) { node->SetLocalPosition(v); });
}

Tween DOLocalMoveY(Node* node, float to, float duration) {
    if (node == nullptr) return {};
    return TweenFloat(node, node->LocalPosition().y, to, duration, [node](float y) {
        // The position is read afresh at each step, so x and z keep what other code or another
        // tween gives them meanwhile.
        Vec3 p = node->LocalPosition();
        p.y = y;
        node->SetLocalPosition(p);
    });
}

Tween DOMove(Node* node, Vec3 toWorld, float duration) {
    if (node == nullptr) return {};
    // Start and steps both use Position, not LocalPosition, so the target must be given in that
    // same space.
    return TweenVec3(node, node->Position(), toWorld, duration, [node](Vec3 v) { node->SetPosition(v); });
}

Tween DOScale(Node* node, Vec3 to, float duration) {
    if (node == nullptr) return {};
    return TweenVec3(node, node->LocalScale(), to, duration, [node](Vec3 v) { node->SetLocalScale(v); });
}

Tween DOScale(Node* node, float uniform, float duration) {
    // z is scaled as well: 2 becomes {2, 2, 2}. The null check is left to the overload called
    // here.
    return DOScale(node, Vec3{uniform, uniform, uniform}, duration);
}

Tween DOLocalRotate(Node* node, float toDegrees, float duration) {
    if (node == nullptr) return {};
    // The angle is tweened as a plain number, so going from 350 to 10 runs back through 180
    // instead of crossing 360.
    return TweenFloat(node, node->LocalRotation(), toDegrees, duration,
                      [node](float r) { node->SetLocalRotation(r); });
}

Tween DOPunchScale(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (node == nullptr) return {};
    // The base is the scale at the moment of the call. A punch begun while another is running
    // shakes around that passing scale, so end the first one if the resting scale matters.
    const Vec3 base = node->LocalScale();
    return Punch(node, base.xy(), punch.xy(), duration, vibrato, elasticity, [node](Vec2 v) {
        // Only z is taken from the node here; x and y are overwritten at each step, so another
        // tween on them would compete with this one.
        const Vec3 s = node->LocalScale();
        node->SetLocalScale({v.x, v.y, s.z});
    });
}

Tween DOPunchPosition(Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (node == nullptr) return {};
    // The shake is in local space around the position at the call, and punch.z is ignored.
    const Vec3 base = node->LocalPosition();
    return Punch(node, base.xy(), punch.xy(), duration, vibrato, elasticity, [node](Vec2 v) {
        const Vec3 p = node->LocalPosition();
        node->SetLocalPosition({v.x, v.y, p.z});
    });
}

Tween DOFade(CanvasGroup* group, float to, float duration) {
    if (group == nullptr) return {};
    return TweenFloat(group, group->Alpha(), to, duration, [group](float a) { group->SetAlpha(a); });
}

Tween DOFade(Graphic* graphic, float to, float duration) {
    if (graphic == nullptr) return {};
    return TweenFloat(graphic, graphic->Alpha(), to, duration, [graphic](float a) { graphic->SetAlpha(a); });
}

Tween DOColor(Graphic* graphic, Color to, float duration) {
    if (graphic == nullptr) return {};
    return TweenColor(graphic, graphic->GetColor(), to, duration, [graphic](Color c) { graphic->SetColor(c); });
}

Tween DOOrthoSize(Camera* camera, float to, float duration) {
    if (camera == nullptr) return {};
    return TweenFloat(camera, camera->OrthographicSize(), to, duration,
                      [camera](float s) { camera->SetOrthographicSize(s); });
}

Tween DONormalizedPos(ScrollRect* scroll, Vec2 to, float duration) {
    if (scroll == nullptr) return {};
    return TweenVec2(scroll, scroll->NormalizedPosition(), to, duration,
                     [scroll](Vec2 v) { scroll->SetNormalizedPosition(v); });
}

}  // namespace cv
