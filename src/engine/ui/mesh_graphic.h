#pragma once
// The custom mesh hook: a graphic whose subclass builds its own triangles (the rounded
// rectangle widget). PopulateMesh works in the node's local space (pivot at the origin, canvas
// units, the rectangle is GetRectTransform()->GetRect()); the draw list transforms the vertices
// to the window and multiplies the canvas groups' fade into their colours.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace cv {

struct UiVertex {
    Vec2 Position;
    Color VertexColor;
    Vec2 Uv;
};

class MeshBuilder {
public:
    // Returns the new vertex's index.
    int AddVertex(Vec2 position, Color color, Vec2 uv = {});
    void AddTriangle(int a, int b, int c);
    void Clear();
    int VertexCount() const { return static_cast<int>(Vertices.size()); }
    int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }

    std::vector<UiVertex> Vertices;
    std::vector<int> Indices;
};

class MeshGraphic : public Graphic {
public:
    // An icon sampled by the vertices' uv (empty: plain vertex colours).
    const std::string& Icon() const { return icon; }
    void SetIcon(std::string id) { icon = std::move(id); }

    // Asks for PopulateMesh before the next draw (the mesh is also rebuilt whenever the
    // rectangle's size or pivot, or the colour, changes).
    void SetVerticesDirty() { dirty = true; }
    // The current mesh, rebuilt first when needed.
    const MeshBuilder& Mesh();

    void EmitDraw(UiDrawContext& context) override;

protected:
    // Default: two triangles covering the rectangle in the graphic's colour.
    virtual void PopulateMesh(MeshBuilder& mesh);

private:
    std::string icon;
    MeshBuilder cache;
    bool dirty = true;
    Rect cachedRect{0, 0, -1, -1};
    Color cachedColor;
};

}  // namespace cv
