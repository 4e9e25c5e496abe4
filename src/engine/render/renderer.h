#pragma once
// Rasterises the engine's draw list with SDL_Renderer: rectangles, icons from the icon map
// (emoji or image files), text, triangle meshes (rounded panels come as meshes) and clip
// rectangles. On SDL's software renderer, where triangles are slow, solid meshes are filled as
// rows of pixels, vertical gradients as bands of rows, and a translucent fill leaves out the
// pixels of an opaque panel drawn over it right after.
#include <cstddef>
#include <cstdint>
#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/render/gradient_quad.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/span_fill.h"
#include "engine/render/text_painter.h"
#include "engine/render/text_shaper.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace cv {

class FontLibrary;
class IconMap;
struct IconSource;

struct RenderStats {
    std::size_t Commands = 0;
    std::size_t Rects = 0;
    std::size_t Icons = 0;
    std::size_t Placeholders = 0;  // icons drawn as the missing-icon square
    std::size_t Texts = 0;
    std::size_t Meshes = 0;
    // Pixels of translucent fills left out because an opaque fill drawn later covers them.
    std::size_t CoveredPixelsSkipped = 0;
    // Commands (and the clear) not drawn because an opaque fill of the whole target follows.
    std::size_t HiddenCommandsSkipped = 0;
};

class Renderer {
public:
    // `icons` and `imageRoot` (the data directory) resolve the icon ids of the draw list.
    Renderer(SDL_Renderer* renderer, FontLibrary& fonts, const IconMap& icons, std::filesystem::path imageRoot);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the list's clear colour and draws every command; the caller presents.
    void Render(const DrawList& list);

    // Width / height of an icon as drawn (1 for unknown icons): installed as the UI's icon
    // metrics so preserved-aspect images and inline icons keep their shape.
    float IconAspect(std::string_view icon);

    TextShaper& Shaper() { return shaper; }
    TextureCache& Textures() { return textures; }
    const RenderStats& LastStats() const { return stats; }
    SDL_Renderer* SdlRenderer() const { return renderer; }

private:
    struct IconTexture {
        SDL_Texture* Texture = nullptr;
        float X = 0, Y = 0, W = 0, H = 0;  // the part of the texture that is the icon
    };

    bool ResolveIcon(std::string_view icon, IconTexture& out);
    const CachedTexture* ImageTexture(const std::string& relativePath);

    void DrawRect(const DrawRectCmd& cmd);
    void DrawIcon(const DrawIconCmd& cmd);
    void DrawPlaceholder(float x, float y, float w, float h, float rotation, float alpha);
    void DrawText(const DrawTextCmd& cmd);
    void DrawMesh(const DrawMeshCmd& cmd, std::size_t index);
    void SetClip(bool has, float x, float y, float w, float h);
    void FillShape(const ShapeMesh& mesh, Color color, float rotation, Vec2 pivot);
    // Fills pixel rows with one colour.
    void FillSpans(const std::vector<PixelSpan>& rows, Color color);
    void DrawGeometry(const DrawMeshCmd& cmd, const IconTexture* texture, const std::vector<int>& triangles);
    // Whether the software renderer fills the mesh row by row: one colour, its vertices at one
    // `opacity` or clear (a panel and its fading edge).
    bool FillsAsRows(const DrawMeshCmd& cmd, float& opacity) const;
    // Rasterises the mesh's fully opaque triangles into `buffer` and lists the others (its
    // fading edge) in `edges`; either may be null.
    void OpaqueSpans(const DrawMeshCmd& cmd, const std::vector<int>& triangles, SpanBuffer* buffer,
                     std::vector<int>* edges);
    // Whether the mesh's opaque triangles tile, once over and sharing their inner edges, an
    // outline that every row of pixels crosses once; its corners, in order, are left in `ring`.
    bool MonotoneOutline(const DrawMeshCmd& cmd, const std::vector<int>& triangles);
    // The triangles of a one-colour mesh's fading edge, shaded pixel by pixel into `color`.
    void FillFadingEdge(const DrawMeshCmd& cmd, const std::vector<int>& edge, Color color);
    // The opaque panel drawn over command `index` before the clip changes, if any: its rows,
    // kept for when it is drawn.
    const std::vector<PixelSpan>* CoverAfter(std::size_t index);
    void TargetSize(int& w, int& h) const;
    // Whether the command fills every pixel of the target with an opaque colour.
    bool CoversTarget(const DrawCommand& command) const;
    // The first command whose pixels can show.
    std::size_t FirstShownCommand(const DrawList& list) const;

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    const IconMap& icons;
    std::filesystem::path imageRoot;
    TextShaper shaper;
    TextureCache textures;
    TextPainter painter;
    ShapeMesh scratch;
    SpanBuffer spans;
    SpanBuffer coverSpans;
    // Working arrays, kept between frames so that rendering allocates nothing of its own.
    std::vector<SDL_Rect> rects;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> triangles;
    std::vector<int> fading;
    std::vector<int> coverTriangles;
    std::vector<std::uint64_t> outlineEdges;
    std::vector<std::array<int, 2>> outlineLinks;
    std::vector<Vec2> ring;
    std::vector<ShadedSpan> shaded;
    std::vector<std::size_t> shadeStart;
    std::vector<std::size_t> shadeNext;
    std::vector<PixelSpan> uncovered;
    std::vector<PixelSpan> cover;
    std::vector<GradientBand> bands;
    std::string key;
    const DrawList* list = nullptr;  // the list being rendered, for looking ahead
    std::size_t coverIndex = static_cast<std::size_t>(-1);  // the command `cover` belongs to
    bool software = false;  // SDL's software renderer: solid shapes are filled as rows of pixels
    std::set<std::string, std::less<>> failedImages;
    RenderStats stats;
    bool clipEmpty = false;
};

}  // namespace cv
