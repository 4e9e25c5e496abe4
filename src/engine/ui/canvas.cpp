/*
 * Converts between screen pixels, canvas units and world positions, and collects the active root
 * canvases by sorting order. For screen-space root canvases one uniform scale links CanvasSize and
 * RootMatrix, so both take it from ScaleFactor. World-space and nested canvases get their size
 * from their rectangle instead. Changes that affect the layout must mark it as changed, as the
 * setters and Awake do.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/ui/rect_transform.h"

namespace cv {

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode = mode;
    RectTransform::MarkLayoutChanged();
}

void Canvas::SetReferenceResolution(Vec2 v) {
    referenceResolution = v;
    RectTransform::MarkLayoutChanged();
}

void Canvas::Awake() {
    RectTransform::MarkLayoutChanged();
    RectTransform* rt = node()->GetComponent<RectTransform>();
    // The canvas needs a rectangle to link itself to, so one is added when the node has none.
    if (rt == nullptr) rt = node()->AddComponent<RectTransform>();
    rt->ownCanvas = this;
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    const float sx = Screen::width / std::max(1.0f, referenceResolution.x);
    const float sy = Screen::height / std::max(1.0f, referenceResolution.y);
    // The smaller ratio makes the whole reference area fit. A 1920x1080 reference on a 1280x1024
    // screen gives min(0.667, 0.948) = 0.667 and a canvas of 1920x1536.
    const float s = std::min(sx, sy);
    // The lower bound keeps the divisions in CanvasSize finite when the screen has no size.
    return s > 1e-6f ? s : 1e-6f;
}

Vec2 Canvas::CanvasSize() const {
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) {
        const RectTransform* rt = node()->GetRectTransform();
        if (rt == nullptr) return {};
        // Computed as an ordinary rectangle (its own canvas link is what would recurse here).
        const Vec2 ps = rt->ParentSize();
        // Anchor span times parent size, plus the size delta: a parent 800 wide with anchors 0.25
        // to 0.75 and delta 20 gives 420.
        return {ps.x * (rt->AnchorMax().x - rt->AnchorMin().x) + rt->SizeDelta().x,
                ps.y * (rt->AnchorMax().y - rt->AnchorMin().y) + rt->SizeDelta().y};
    }
    const float s = ScaleFactor();
    return {Screen::width / s, Screen::height / s};
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = node()->Parent(); n != nullptr; n = n->Parent()) {
        // Only the presence of a canvas counts, so a disabled one above also makes this canvas
        // nested.
        if (n->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

Affine2 Canvas::RootMatrix() const {
    const RectTransform* rt = node()->GetRectTransform();
    const Vec2 pivot = rt != nullptr ? rt->Pivot() : Vec2{0.5f, 0.5f};
    const float s = ScaleFactor();
    // Puts the pivot at its share of the screen: pivot 0.5 on a screen 1280 wide lands at x = 640.
    return Affine2::Trs({pivot.x * Screen::width, pivot.y * Screen::height, node()->LocalPosition().z}, 0.0f,
                        {s, s, 1.0f});
}

bool Canvas::ScreenToCanvasWorld(Vec2 screenPoint, Vec2& world) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        world = screenPoint;
        return true;
    }
    const Camera* camera = Camera::Main();
    // The output is left unchanged here, so callers must check the result before using it.
    if (camera == nullptr) return false;
    world = camera->ScreenToWorldPoint(screenPoint).xy();
    return true;
}

Vec2 Canvas::CanvasWorldToScreen(Vec2 world) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return world;
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return world;
    // Canvas points are taken to lie on the plane z = 0.
    return camera->WorldToScreenPoint(Vec3{world, 0.0f}).xy();
}

std::vector<Canvas*> Canvas::SortedRootCanvases(const SceneManager& scenes) {
    std::vector<Canvas*> out;
    SortedRootCanvases(scenes, out);
    return out;
}

void Canvas::SortedRootCanvases(const SceneManager& scenes, std::vector<Canvas*>& out) {
    SortedRootCanvases(scenes.AllRoots(), out);
}

void Canvas::SortedRootCanvases(const std::vector<Node*>& roots, std::vector<Canvas*>& out) {
    out.clear();
    static std::vector<Node*> stack;  // kept between frames; the main loop is single-threaded
    for (Node* root : roots) {
        if (!root->ActiveSelf() || root->IsDestroyed()) continue;
        // Root canvases are usually roots; a canvas below plain nodes counts too.
        stack.clear();
        stack.push_back(root);
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (!n->ActiveSelf()) continue;
            if (Canvas* c = n->GetComponent<Canvas>()) {
                if (c->IsActiveAndEnabled() && !c->IsDestroyed()) out.push_back(c);
                // The descent stops at a disabled canvas as well, so canvases nested under it are
                // not listed either.
                continue;  // nested canvases belong to this one
            }
            // Pushed last to first, so that the first child is popped first and canvases are found
            // in hierarchy order.
            for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->GetChild(i));
        }
    }
    // A stable insertion sort: canvases are few, and std::stable_sort would allocate.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        std::size_t j = i;
        // The strict comparison never moves a canvas past one of equal order, so ties keep their
        // hierarchy order.
        for (; j > 0 && c->SortingOrder() < out[j - 1]->SortingOrder(); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace cv
