/*
 * Keeps a triangle mesh in local space and turns it into a draw command on request. EmitDraw asks
 * Mesh for the cached triangles, and Mesh calls PopulateMesh again only when the mesh is marked
 * dirty or the rectangle or colour differs from the last build. Position and fade are applied to
 * the command's copy, so moving or fading a node needs no rebuild.
 */
#include "engine/ui/mesh_graphic.h"

#include "engine/draw/ui_draw_context.h"
#include "engine/ui/rect_transform.h"

namespace cv {

int MeshBuilder::AddVertex(Vec2 position, Color color, Vec2 uv) {
    Vertices.push_back({position, color, uv});
    return static_cast<int>(Vertices.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c) { Indices.insert(Indices.end(), {a, b, c}); }

void MeshBuilder::Clear() {
    Vertices.clear();
    Indices.clear();
}

const MeshBuilder& MeshGraphic::Mesh() {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt != nullptr ? rt->GetRect() : Rect{};
    const bool rectChanged = r.x != cachedRect.x || r.y != cachedRect.y || r.w != cachedRect.w || r.h != cachedRect.h;
    if (dirty || rectChanged || !(color == cachedColor)) {
        // PopulateMesh appends, so the old triangles have to go first.
        cache.Clear();
        PopulateMesh(cache);
        cachedRect = r;
        cachedColor = color;
        dirty = false;
    }
    return cache;
}

void MeshGraphic::PopulateMesh(MeshBuilder& mesh) {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt != nullptr ? rt->GetRect() : Rect{};
    // Corners run lower-left, upper-left, upper-right, lower-right. The v coordinate is 0 on the
    // upper edge and 1 on the lower one, opposite to the local y axis.
    const int a = mesh.AddVertex({r.x, r.y}, color, {0, 1});
    const int b = mesh.AddVertex({r.x, r.y + r.h}, color, {0, 0});
    const int c = mesh.AddVertex({r.x + r.w, r.y + r.h}, color, {1, 0});
    const int d = mesh.AddVertex({r.x + r.w, r.y}, color, {1, 1});
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(c, d, a);
}

void MeshGraphic::EmitDraw(UiDrawContext& ctx) {
    // Leaves before Mesh is called, so a dirty mesh stays dirty until the graphic is visible
    // again.
    if (ctx.Alpha <= 0.0f) return;
    const MeshBuilder& mesh = Mesh();
    if (mesh.Indices.empty()) return;
    // The cached mesh is copied into the frame's command, whose arrays are reused from frame to
    // frame: only the transform and fade are applied anew.
    DrawMeshCmd& cmd = ctx.List->Commands.Add<DrawMeshCmd>();
    cmd.Icon.assign(icon);
    cmd.Source = node();
    cmd.Vertices.reserve(mesh.Vertices.size());
    for (const UiVertex& v : mesh.Vertices) {
        const Vec2 w = ctx.LocalToWindow.Apply(v.Position);
        Color c = v.VertexColor;
        c.a *= ctx.Alpha;
        cmd.Vertices.push_back({w.x, w.y, c, v.Uv.x, v.Uv.y});
    }
    const int count = static_cast<int>(mesh.Vertices.size());
    cmd.Indices.reserve(mesh.Indices.size());
    // An incomplete triple at the end is ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const int a = mesh.Indices[i], b = mesh.Indices[i + 1], c = mesh.Indices[i + 2];
        // A subclass's bad index must not reach the renderer.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        cmd.Indices.insert(cmd.Indices.end(), {a, b, c});
    }
    // The command was added before its triangles were checked. If none passed, it is still the
    // last one in the list and is taken back.
    if (cmd.Indices.empty()) ctx.List->Commands.pop_back();
}

}  // namespace cv
