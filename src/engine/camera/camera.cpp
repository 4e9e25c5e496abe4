/*
 * Converts between world and screen coordinates and tracks which camera draws the world. Cameras
 * enter and leave a shared list through their enable, disable and destroy callbacks, and Main
 * searches it from the newest end. The conversions derive one world-units-per-pixel scale from the
 * screen height and use it for both axes.
 */
#include "engine/camera/camera.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/screen.h"

namespace cv {
namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera* Camera::Main() {
    auto& list = EnabledCameras();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled() && !(*it)->node()->IsDestroyed()) return *it;
    }
    return nullptr;
}

void Camera::OnEnable() {
    auto& list = EnabledCameras();
    // Removing first keeps each camera in the list once and moves a re-enabled one to the newest
    // place.
    std::erase(list, this);
    list.push_back(this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }
void Camera::OnDestroy() { std::erase(EnabledCameras(), this); }

// The lower bound keeps the scale above zero, because WorldToScreen divides by it. NaN fails the
// comparison and also becomes 1e-4.
void Camera::SetOrthographicSize(float value) { orthographicSize = value > 1e-4f ? value : 1e-4f; }

float Camera::Aspect() const { return Screen::width / Screen::height; }
float Camera::UnitsPerPixel() const { return 2.0f * orthographicSize / Screen::height; }
Vec2 Camera::ViewSize() const { return {2.0f * orthographicSize * Aspect(), 2.0f * orthographicSize}; }

Rect Camera::ViewRect() const {
    const Vec2 size = ViewSize();
    const Vec3 p = node()->Position();
    return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screenSize) const {
    // With size 10 on an 800 x 600 screen this is 20 / 600, or 1/30 unit per pixel; a point 3
    // units right of the camera lands at x = 90 + 400 = 490. A height below 1 counts as 1,
    // avoiding a division by zero.
    const float upp = 2.0f * orthographicSize / std::max(1.0f, screenSize.y);
    const Vec3 p = node()->Position();
    return {(world.x - p.x) / upp + screenSize.x * 0.5f, (world.y - p.y) / upp + screenSize.y * 0.5f};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
    const float upp = 2.0f * orthographicSize / std::max(1.0f, screenSize.y);
    const Vec3 p = node()->Position();
    return {p.x + (screen.x - screenSize.x * 0.5f) * upp, p.y + (screen.y - screenSize.y * 0.5f) * upp};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return Vec3{WorldToScreen(world.xy(), Screen::Size()), world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return Vec3{ScreenToWorld(screen.xy(), Screen::Size()), screen.z};
}

}  // namespace cv
