/*
 * Finds the nodes under a screen point, topmost first, with UI ahead of the world. The UI pass
 * walks each root canvas in drawing order, testing graphics in their own local space, and reverses
 * the result. The world pass maps the point through the main camera, tests every usable collider
 * and sorts the hits by depth. Single-node queries build the full list for their pass and take its
 * front.
 */
#include "engine/input/raycaster.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/input/world_collider.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

// True when the group takes its whole subtree out of raycasts. The walk stops there, so a nested
// group cannot opt back in; a disabled group has no effect.
bool GroupBlocksSubtree(const Node* n) {
    const CanvasGroup* g = n->GetComponent<CanvasGroup>();
    return g != nullptr && g->Enabled() && !g->BlocksRaycasts();
}

// Walks a canvas in drawing order and appends the nodes whose graphics contain the point.
void CollectUiHits(Node* n, const Affine2& parentMatrix, Vec2 point, std::vector<Node*>& hits) {
    if (!n->ActiveSelf() || n->IsDestroyed() || GroupBlocksSubtree(n)) return;
    const Affine2 m = parentMatrix * n->LocalMatrix();
    Affine2 inverse;
    // A collapsed transform, such as zero scale, has no inverse, so there is no local point to
    // test and the node's graphics cannot be hit.
    const bool invertible = m.Inverse(inverse);
    const Vec2 local = invertible ? inverse.Apply(point) : Vec2{};
    const RectTransform* rt = n->GetRectTransform();
    // The mask is tested before the node's own graphics, so a point outside it drops the node as
    // well as its children.
    if (const RectMask2D* mask = n->GetComponent<RectMask2D>(); mask != nullptr && mask->Enabled() && rt != nullptr) {
        if (!invertible || !rt->GetRect().Contains(local)) return;  // everything below is clipped
    }
    if (invertible && n->HasKind(kind::Graphic)) {
        const int count = n->ComponentCount();
        for (int i = 0; i < count; ++i) {
            const Component* c = n->GetComponentAt(i);
            if ((Node::KindsOf(c) & kind::Graphic) == 0) continue;
            const auto* g = static_cast<const Graphic*>(c);
            if (!g->Enabled() || !g->RaycastTarget() || g->IsDestroyed()) continue;
            if (g->HitTest(local)) {
                hits.push_back(n);
                // One hit is enough; the node is listed once however many of its graphics contain
                // the point.
                break;
            }
        }
    }
    // Children come after their parent, so once the list is reversed they lie above it.
    for (int i = 0; i < n->ChildCount(); ++i) CollectUiHits(n->GetChild(i), m, point, hits);
}

std::vector<Node*> UiHits(const SceneManager& scenes, Vec2 screenPoint) {
    std::vector<Node*> hits;
    for (Canvas* canvas : Canvas::SortedRootCanvases(scenes)) {
        Vec2 world;
        if (!canvas->ScreenToCanvasWorld(screenPoint, world)) continue;
        Node* root = canvas->node();
        const Node* parent = root->Parent();
        // The walk only multiplies local matrices from the canvas root down, so whatever lies
        // above the root has to be supplied here.
        const Affine2 parentMatrix = parent != nullptr ? parent->LocalToWorld() : Affine2::Identity();
        CollectUiHits(root, parentMatrix, world, hits);
    }
    std::reverse(hits.begin(), hits.end());  // the last drawn is on top
    return hits;
}

struct WorldHit {
    Node* node;
    float z;
    int order;
};

std::vector<Node*> WorldHits(const SceneManager& scenes, Vec2 screenPoint) {
    std::vector<Node*> out;
    const Camera* camera = Camera::Main();
    // Without a main camera nothing in the world can be hit, while UI hits still work.
    if (camera == nullptr) return out;
    const Vec2 world = camera->ScreenToWorldPoint(screenPoint).xy();
    std::vector<WorldHit> hits;
    int order = 0;
    for (Node* root : scenes.AllRoots()) {
        if (!root->ActiveSelf()) continue;
        for (WorldCollider* c : root->GetComponentsInChildren<WorldCollider>()) {
            // Counted before the filters, so the number reflects tree order alone.
            ++order;
            if (!c->IsActiveAndEnabled() || c->node()->IsDestroyed()) continue;
            if (c->ContainsWorldPoint(world)) hits.push_back({c->node(), c->node()->Position().z, order});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const WorldHit& a, const WorldHit& b) {
        if (a.z != b.z) return a.z < b.z;  // nearer (smaller z) first
        return a.order > b.order;          // drawn later lies on top
    });
    for (const WorldHit& h : hits) {
        // Neighbouring hits on the same node, from several colliders, collapse into one entry.
        if (out.empty() || out.back() != h.node) out.push_back(h.node);
    }
    return out;
}

}  // namespace

std::vector<Node*> Raycaster::RaycastAll(const SceneManager& scenes, Vec2 screenPoint) {
    std::vector<Node*> all = UiHits(scenes, screenPoint);
    std::vector<Node*> world = WorldHits(scenes, screenPoint);
    all.insert(all.end(), world.begin(), world.end());
    return all;
}

Node* Raycaster::RaycastUI(const SceneManager& scenes, Vec2 screenPoint) {
    std::vector<Node*> hits = UiHits(scenes, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

Node* Raycaster::RaycastWorld(const SceneManager& scenes, Vec2 screenPoint) {
    std::vector<Node*> hits = WorldHits(scenes, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

Node* Raycaster::Raycast(const SceneManager& scenes, Vec2 screenPoint) {
    // Any UI hit hides the world behind it, and the world pass is then skipped.
    if (Node* ui = RaycastUI(scenes, screenPoint)) return ui;
    return RaycastWorld(scenes, screenPoint);
}

}  // namespace cv
