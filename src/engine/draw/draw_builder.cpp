/*
 * Turns the loaded scenes into one flat command list in window pixels. BuildDrawList rebuilds the
 * layouts, then walks the node trees, sorts the sprites and bursts it collects, and emits them
 * through the camera matrix. Canvases go through DrawCanvas into the recursive DrawUiNode, which
 * passes matrix, alpha and clip down by value, so a change made at one node reaches only its
 * subtree. Commands are painted in list order, so the order of the passes decides what covers
 * what. The working lists are shared static storage, refilled by each build.
 */
#include "engine/draw/draw_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/camera/camera.h"
#include "engine/draw/particle_burst.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/draw/ui_draw_context.h"
#include "engine/draw/walk_cycle.h"
#include "engine/scene/animator.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

// Always axis-aligned, in window pixels, with x and y at the top-left corner.
struct ClipRect {
    float x, y, w, h;
};

// Flips the y axis, since UI space has y up and the window has y down: with a height of 600, y = 0
// maps to 600 and y = 600 to 0.
Affine2 ScreenToWindow(Vec2 screenSize) {
    Affine2 m;
    m.D = -1.0f;
    m.Ty = screenSize.y;
    return m;
}

// `upp` is world units per pixel; the orthographic size is half the visible height. Size 5 on a
// 1000 pixel high screen gives 0.01, so one unit covers 100 pixels. The camera's position lands on
// the screen centre, and its rotation plays no part.
Affine2 WorldToWindow(const Camera& camera, Vec2 screenSize) {
    const float upp = 2.0f * camera.OrthographicSize() / std::max(1.0f, screenSize.y);
    const Vec3 p = camera.node()->Position();
    Affine2 m;
    m.A = 1.0f / upp;
    m.D = -1.0f / upp;
    m.Tx = screenSize.x * 0.5f - p.x / upp;
    m.Ty = screenSize.y * 0.5f + p.y / upp;
    return m;
}

// A convex outline as a triangle fan around its centre: `ring(i)` gives the outline's points in
// local space, `count` of them, written straight into the frame's mesh.
template <typename Ring>
void EmitFan(DrawList& out, const Affine2& m, Vec2 centre, int count, Ring ring, Color color, const Node* source) {
    // The reference points into the command list and may dangle after the next Add, so the mesh is
    // filled completely before anything else is added.
    DrawMeshCmd& mesh = out.Commands.Add<DrawMeshCmd>();
    mesh.Source = source;
    mesh.Vertices.reserve(static_cast<std::size_t>(count) + 1);
    mesh.Indices.reserve(static_cast<std::size_t>(count) * 3);
    const Vec2 c = m.Apply(centre);
    mesh.Vertices.push_back({c.x, c.y, color, 0, 0});
    for (int i = 0; i < count; ++i) {
        const Vec2 w = m.Apply(ring(i));
        mesh.Vertices.push_back({w.x, w.y, color, 0, 0});
    }
    // Vertex 0 is the centre and the outline starts at 1. The modulo closes the fan: with 12
    // points the last triangle is 0, 12, 1.
    for (int i = 0; i < count; ++i) mesh.Indices.insert(mesh.Indices.end(), {0, 1 + i, 1 + (i + 1) % count});
}

// One segment per two pixels of radius, using the larger axis scale: 60 pixels give 30 segments,
// 10 pixels are raised to 12 and 200 are held at 64.
int SegmentsFor(const Affine2& m, float radius) {
    const float pixels = radius * std::max(m.ScaleX(), m.ScaleY());
    return std::clamp(static_cast<int>(pixels * 0.5f), 12, 64);
}

// Flips and the walk pose are applied to the local rectangle first, so every shape below works
// from the same adjusted bounds.
void EmitSprite(DrawList& out, const SpriteRenderer& sprite, const Affine2& worldToWindow) {
    const Color color = sprite.GetColor();
    if (color.a <= 0.0f) return;
    const Node* n = sprite.node();
    Affine2 m = worldToWindow * n->LocalToWorld();
    Rect r = sprite.LocalBounds();
    // Mirrors the bounds about the node's origin, not about their own centre: x = -1 with w = 3
    // spans -1..2 and becomes -2..1.
    if (sprite.FlipX()) r.x = -(r.x + r.w);
    if (sprite.FlipY()) r.y = -(r.y + r.h);
    if (const Animator* animator = n->GetComponentInParent<Animator>();
        animator != nullptr && animator->IsActiveAndEnabled() && animator->IsWalking()) {
        const WalkPose pose = WalkCycle::Pose(animator->StateTime(), r.h);
        // Squash about the sprite's feet, then hop.
        const float cx = r.x + r.w * 0.5f;
        // Local y points up, so r.y is the lower edge. Keeping it and the horizontal centre fixed
        // while scaling leaves the feet planted; only the pose's offset lifts them.
        const float bottom = r.y;
        r.w *= pose.ScaleX;
        r.h *= pose.ScaleY;
        r.x = cx - r.w * 0.5f;
        r.y = bottom + pose.OffsetY;
    }
    switch (sprite.Shape()) {
        case SpriteShape::Icon: {
            if (sprite.Icon().empty()) return;
            const WindowBox box = ToWindowBox(m, r);
            DrawIconCmd& cmd = AddIconInBox(out, sprite.Icon(), box, color, n);
            // A mirrored transform and a flipped sprite cancel out, so the image is flipped only
            // when exactly one of them holds.
            cmd.FlipX = box.Mirrored != sprite.FlipX();
            cmd.FlipY = sprite.FlipY();
            return;
        }
        case SpriteShape::Rect: {
            const WindowBox box = ToWindowBox(m, r);
            out.Commands.Add<DrawRectCmd>() = DrawRectCmd{box.X, box.Y, box.W, box.H, box.Rotation, color, n};
            return;
        }
        case SpriteShape::Circle:
        case SpriteShape::Ellipse: {
            const Vec2 c = r.Center();
            float rx = r.w * 0.5f, ry = r.h * 0.5f;
            // A circle takes the smaller half-extent and stays centred, so 4 by 2 bounds give
            // radius 1; an ellipse fills the bounds.
            if (sprite.Shape() == SpriteShape::Circle) rx = ry = std::min(rx, ry);
            const int segments = SegmentsFor(m, std::max(rx, ry));
            auto ring = [&](int i) {
                const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
                return Vec2{c.x + std::cos(a) * rx, c.y + std::sin(a) * ry};
            };
            EmitFan(out, m, c, segments, ring, color, n);
            return;
        }
        case SpriteShape::RoundedRect: {
            // Limiting the radius to half the shorter side keeps neighbouring arcs from crossing:
            // a 4 by 2 box with radius 3 uses 1.
            const float radius = std::clamp(sprite.CornerRadius(), 0.0f, std::min(r.w, r.h) * 0.5f);
            const int perCorner = std::clamp(SegmentsFor(m, radius) / 4, 2, 16);
            const Vec2 centres[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                                     {r.x + radius, r.y + r.h - radius},
                                     {r.x + radius, r.y + radius},
                                     {r.x + r.w - radius, r.y + radius}};
            // Each corner's arc, both ends included, counter-clockwise from the right-top one.
            auto ring = [&](int index) {
                // Splits the running index into corner k and step i. With perCorner = 3, index 5
                // is corner 1, step 1, at (1 + 1/3) * 90 = 120 degrees. The straight edges come
                // from joining one arc's last point to the next arc's first.
                const int k = index / (perCorner + 1);
                const int i = index % (perCorner + 1);
                const float a = (static_cast<float>(k) + static_cast<float>(i) / perCorner) * Pi * 0.5f;
                return Vec2{centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius};
            };
            EmitFan(out, m, r.Center(), 4 * (perCorner + 1), ring, color, n);
            return;
        }
    }
}

// `m` maps the burst node's local space to the window; `alpha` carries the canvas group fade.
void EmitParticles(DrawList& out, const ParticleBurst& burst, const Affine2& m, float alpha) {
    for (const Particle& p : burst.Particles()) {
        const float size = burst.SizeOf(p);
        Color c = burst.ColorOf(p);
        c.a *= alpha;
        if (size <= 0.0f || c.a <= 0.0f) continue;
        const WindowBox box = ToWindowBox(m, Rect{p.Position.x - size * 0.5f, p.Position.y - size * 0.5f, size, size});
        if (burst.Icon().empty()) {
            out.Commands.Add<DrawRectCmd>() = DrawRectCmd{box.X, box.Y, box.W, box.H, box.Rotation, c, burst.node()};
        } else {
            AddIconInBox(out, burst.Icon(), box, c, burst.node());
        }
    }
}

// A rotated mask clips to its bounding box, because the clip commands carry no rotation.
ClipRect WindowBounds(const Affine2& m, const Rect& r) {
    const Rect b = m.ApplyBounds(r);
    return {b.x, b.y, b.w, b.h};
}

ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that don't overlap give size 0 instead of a negative one: spans 0..10 and 20..30
    // yield x = 20, w = 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DrawUiNode(DrawList& out, Node* n, const Affine2& parentMatrix, float alpha, std::optional<ClipRect> clip,
                const Canvas* canvas) {
    if (!n->ActiveSelf() || n->IsDestroyed()) return;
    const Affine2 m = parentMatrix * n->LocalMatrix();
    if (const CanvasGroup* group = n->GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // With an inherited alpha of 0.5, a group of 0.4 gives 0.2, or 0.4 when it ignores its
        // parents.
        alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
    }
    // This also skips descendant groups that ignore their parents. Returning before the clip push
    // keeps pushes and pops balanced.
    if (alpha <= 0.0f) return;  // nothing below shows

    bool pushed = false;
    // Saved before a mask replaces `clip`, because the pop must carry the enclosing rectangle.
    const std::optional<ClipRect> outer = clip;
    const RectTransform* rt = n->GetRectTransform();
    if (const RectMask2D* mask = n->GetComponent<RectMask2D>(); mask != nullptr && mask->Enabled() && rt != nullptr) {
        ClipRect mine = WindowBounds(m, rt->GetRect());
        if (clip) mine = Intersect(mine, *clip);
        clip = mine;
        out.Commands.Add<DrawPushClipCmd>() = DrawPushClipCmd{mine.x, mine.y, mine.w, mine.h, n};
        pushed = true;
    }

    UiDrawContext ctx;
    ctx.List = &out;
    ctx.LocalToWindow = m;
    ctx.Alpha = alpha;
    ctx.RootCanvas = canvas;
    const int count = n->HasKind(kind::Graphic | kind::ParticleBurst) ? n->ComponentCount() : 0;
    for (int i = 0; i < count; ++i) {
        Component* c = n->GetComponentAt(i);
        if (c == nullptr || !c->Enabled() || c->IsDestroyed()) continue;
        // The kind bits are what justify the static_casts below, so they must match the
        // component's real type.
        const std::uint32_t bits = Node::KindsOf(c);
        if (bits & kind::Graphic) {
            static_cast<Graphic*>(c)->EmitDraw(ctx);
        } else if (bits & kind::ParticleBurst) {
            EmitParticles(out, *static_cast<ParticleBurst*>(c), m, alpha);
        }
    }
    // Children come after the node's own components and therefore paint over them, still inside
    // its clip.
    for (int i = 0; i < n->ChildCount(); ++i) DrawUiNode(out, n->GetChild(i), m, alpha, clip, canvas);

    // Must follow the children. Without an outer clip the command keeps HasClip at its default of
    // false, which turns clipping off.
    if (pushed) {
        DrawPopClipCmd& pop = out.Commands.Add<DrawPopClipCmd>();
        if (outer) {
            pop.HasClip = true;
            pop.X = outer->x;
            pop.Y = outer->y;
            pop.W = outer->w;
            pop.H = outer->h;
        }
    }
}

void DrawCanvas(DrawList& out, Canvas* canvas, const Affine2& worldToWindow) {
    Node* root = canvas->node();
    const Node* parent = root->Parent();
    // DrawUiNode multiplies in the root's own local matrix, so only the parent's transform belongs
    // here. Likewise the starting alpha comes from the groups above the root.
    const Affine2 parentMatrix = worldToWindow * (parent != nullptr ? parent->LocalToWorld() : Affine2::Identity());
    DrawUiNode(out, root, parentMatrix, CanvasGroup::EffectiveAlpha(parent), std::nullopt, canvas);
}

// The sort keys are copied in, so comparing items needs no access to the nodes.
struct WorldItem {
    const Component* component;
    int sortingOrder;
    float z;
    int order;
};

// Working lists of one build, kept from frame to frame so that building the list allocates
// nothing once they have grown to the screen's size (the draw list is built on the main loop
// only).
struct BuildScratch {
    std::vector<Canvas*> canvases;
    std::vector<WorldItem> items;
    std::vector<Node*> stack;
};
// There is a single instance, so a BuildDrawList call started inside another would overwrite the
// lists in use.
BuildScratch& Scratch() {
    static BuildScratch scratch;
    return scratch;
}

}  // namespace

void BuildDrawList(const SceneManager& scenes, Vec2 screenSize, DrawList& out) {
    out.Clear();
    out.ScreenSize = screenSize;
    // Set ahead of the layout pass, so code that reads Screen during it sees this frame's size.
    Screen::SetSize(screenSize);
    // The roots once for the whole build: every AllRoots() call makes a new list.
    const std::vector<Node*> roots = scenes.AllRoots();
    BuildScratch& scratch = Scratch();
    std::vector<Canvas*>& canvases = scratch.canvases;
    Canvas::SortedRootCanvases(roots, canvases);
    // Layouts first, as LayoutRebuilder::RebuildAll does for the same canvases.
    for (Canvas* c : canvases) LayoutRebuilder::RebuildSubtree(c->node());
    const Camera* camera = Camera::Main();
    // Without a camera, world-space canvases are skipped too, and ClearColor keeps its previous
    // value because Clear() doesn't touch it.
    if (camera != nullptr) {
        out.ClearColor = camera->BackgroundColor();
        const Affine2 worldToWindow = WorldToWindow(*camera, screenSize);
        std::vector<WorldItem>& items = scratch.items;
        items.clear();
        int order = 0;
        std::vector<Node*>& stack = scratch.stack;
        stack.clear();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // The children are not pushed yet, so `continue` drops the whole subtree.
            if (!n->ActiveSelf() || n->IsDestroyed()) continue;
            if (n->GetComponent<Canvas>() != nullptr) continue;  // UI draws later
            const int count = n->HasKind(kind::SpriteRenderer | kind::ParticleBurst) ? n->ComponentCount() : 0;
            for (int i = 0; i < count; ++i) {
                const Component* c = n->GetComponentAt(i);
                if (c == nullptr || !c->Enabled() || c->IsDestroyed()) continue;
                const std::uint32_t bits = Node::KindsOf(c);
                if (bits & kind::SpriteRenderer) {
                    items.push_back({c, static_cast<const SpriteRenderer*>(c)->SortingOrder(), n->Position().z, order++});
                } else if (bits & kind::ParticleBurst) {
                    // Bursts have no sorting order of their own and compete with sprites as order
                    // 0.
                    items.push_back({c, 0, n->Position().z, order++});
                }
            }
            // Pushed in reverse so that the first child is popped next, giving parents before
            // children and siblings in order.
            for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->GetChild(i));
        }
        // `order` breaks every tie, so the plain sort keeps tree order (and, unlike a stable
        // sort, needs no scratch buffer).
        std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
            // For example (order 0, z 2), (order 1, z 9), (order 0, z 5) draws as z 5, z 2, then z
            // 9.
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.z != b.z) return a.z > b.z;  // farther first
            return a.order < b.order;
        });
        for (const WorldItem& item : items) {
            if (Node::KindsOf(item.component) & kind::SpriteRenderer) {
                EmitSprite(out, *static_cast<const SpriteRenderer*>(item.component), worldToWindow);
            } else {
                const auto* b = static_cast<const ParticleBurst*>(item.component);
                EmitParticles(out, *b, worldToWindow * b->node()->LocalToWorld(), 1.0f);
            }
        }
        // Drawn after all sprites and bursts whatever their z, yet before FirstUiCommand is taken,
        // so they count as world.
        for (Canvas* c : canvases) {
            if (c->GetRenderMode() == RenderMode::WorldSpace) DrawCanvas(out, c, worldToWindow);
        }
    }
    // Equals the final command count when no overlay canvas draws anything.
    out.FirstUiCommand = out.Commands.size();
    const Affine2 screenToWindow = ScreenToWindow(screenSize);
    for (Canvas* c : canvases) {
        if (c->GetRenderMode() == RenderMode::ScreenSpaceOverlay) DrawCanvas(out, c, screenToWindow);
    }
}

}  // namespace cv
