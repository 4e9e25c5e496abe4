#pragma once
// The orthographic camera through which the world (village art, cats, clouds) is drawn. Its
// node's position is the centre of the view; orthographicSize is half the visible height in
// world units; the aspect follows the screen. Screen points have their origin at the
// bottom-left, y up.
#include <vector>

#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Camera : public Component {
public:
    // The camera the world is drawn with: the most recently enabled camera that is still active
    // and enabled; null when none.
    static Camera* Main();

    float OrthographicSize() const { return orthographicSize; }
    // Values at or below 0 are raised to a small positive size.
    void SetOrthographicSize(float value);
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color value) { backgroundColor = value; }

    float Aspect() const;           // screen width / height
    float UnitsPerPixel() const;    // 2 * size / screen height
    Vec2 ViewSize() const;          // visible width, height in world units
    Rect ViewRect() const;          // visible world rectangle

    // z of the result is the world point's z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the result is the screen point's z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(Vec3{screen, 0.0f}); }

    // The same with an explicit screen size (the draw list builds for a given size).
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    Vec2 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float orthographicSize = 10.0f;
    Color backgroundColor{0.55f, 0.78f, 0.45f, 1.0f};
};

}  // namespace cv
