#pragma once
// A UI root. A screen-space canvas covers the window: its rectangle is the reference canvas
// (1080 x 1920 units) scaled by the smaller of width / 1080 and height / 1920, so the long axis
// gets extra room that anchors distribute. Canvases draw after the world, in sorting order
// (lower first); a world-space canvas is placed in the world like any node and drawn through
// the main camera.
#include <vector>

#include "engine/math.h"
#include "engine/scene/affine.h"
#include "engine/scene/component.h"

namespace cv {

class SceneManager;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    static constexpr Vec2 DefaultReferenceResolution{1080.0f, 1920.0f};

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 v);

    // Screen pixels per canvas unit (1 for a world-space canvas).
    float ScaleFactor() const;
    // The canvas rectangle in canvas units.
    Vec2 CanvasSize() const;
    // No canvas among the ancestors.
    bool IsRootCanvas() const;
    // The transform a screen-space root canvas gives its node (centre of the screen, scaled).
    Affine2 RootMatrix() const;

    // Canvas world space <-> screen points (identity for screen space; the main camera for world
    // space). False when a world-space canvas has no camera.
    bool ScreenToCanvasWorld(Vec2 screenPoint, Vec2& world) const;
    Vec2 CanvasWorldToScreen(Vec2 world) const;

    // Root canvases of the loaded scenes that are active and enabled, lowest sorting order first
    // (ties keep scene order: the active scene before kept objects).
    static std::vector<Canvas*> SortedRootCanvases(const SceneManager& scenes);
    // The same into `out` (replacing what it held), for callers that run every frame and keep
    // the list between frames; the second form looks below the given roots (the loaded scenes'
    // roots in their order), for a caller that has them already.
    static void SortedRootCanvases(const SceneManager& scenes, std::vector<Canvas*>& out);
    static void SortedRootCanvases(const std::vector<Node*>& roots, std::vector<Canvas*>& out);

protected:
    void Awake() override;

private:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vec2 referenceResolution = DefaultReferenceResolution;
};

}  // namespace cv
