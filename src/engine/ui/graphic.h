#pragma once
// Base of everything a canvas draws: a colour and whether it catches pointer events. The
// graphic covers its node's RectTransform rectangle.
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Canvas;
class RectTransform;
struct UiDrawContext;

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // The node's RectTransform (added with the graphic when missing).
    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // Whether a point of the node's local space (pivot at the origin) hits the graphic; the
    // default is the whole rectangle.
    virtual bool HitTest(Vec2 localPoint) const;

    // Appends this graphic's commands (the draw list builder calls it in tree order).
    virtual void EmitDraw(UiDrawContext& context) = 0;

protected:
    void Awake() override;

    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace cv
