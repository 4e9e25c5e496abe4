#pragma once
// Tween shortcuts for nodes and UI elements, on TweenManager::Main(). Each starts from the
// current value when it is made and targets the object it moves (so TweenManager::KillTarget
// of that object, and destroying its node, stop it). Default ease as for every tween.
#include "engine/math.h"
#include "engine/time/tween.h"

namespace cv {

class Camera;
class CanvasGroup;
class Graphic;
class Node;
class RectTransform;
class ScrollRect;

// Target: the RectTransform.
Tween DOAnchorPos(RectTransform* rt, Vec2 to, float duration);
Tween DOAnchorPosX(RectTransform* rt, float to, float duration);
Tween DOAnchorPosY(RectTransform* rt, float to, float duration);
Tween DOSizeDelta(RectTransform* rt, Vec2 to, float duration);
// Target: the node.
Tween DOLocalMove(Node* node, Vec3 to, float duration);
Tween DOLocalMoveY(Node* node, float to, float duration);
Tween DOMove(Node* node, Vec3 toWorld, float duration);
Tween DOScale(Node* node, Vec3 to, float duration);
Tween DOScale(Node* node, float uniform, float duration);
Tween DOLocalRotate(Node* node, float toDegrees, float duration);
// A scale shake around the current scale (x and y; z untouched).
Tween DOPunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchPosition(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Target: the group / graphic.
Tween DOFade(CanvasGroup* group, float to, float duration);
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOColor(Graphic* graphic, Color to, float duration);
// Target: the camera.
Tween DOOrthoSize(Camera* camera, float to, float duration);
// Target: the scroll view.
Tween DONormalizedPos(ScrollRect* scroll, Vec2 to, float duration);

}  // namespace cv
