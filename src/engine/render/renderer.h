#pragma once
// Rasterises the engine's draw list with SDL_Renderer: rectangles, icons from the icon map
// (emoji or image files), text, triangle meshes (rounded panels come as meshes) and clip
// rectangles.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/draw/draw_list.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/span_fill.h"
#include "engine/render/text_painter.h"
#include "engine/render/text_shaper.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    void DrawMesh(const DrawMeshCmd& cmd);
    void SetClip(bool has, float x, float y, float w, float h);
    void FillShape(const ShapeMesh& mesh, Color color, float rotation, Vec2 pivot);
    // Fills the spans gathered in `spans` with one colour.
    void FillSpans(Color color);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    const IconMap& icons;
    std::filesystem::path imageRoot;
    TextShaper shaper;
    TextureCache textures;
    TextPainter painter;
    ShapeMesh scratch;
    SpanBuffer spans;
    bool software = false;  // SDL's software renderer: solid shapes are filled as rows of pixels
    std::set<std::string, std::less<>> failedImages;
    RenderStats stats;
    bool clipEmpty = false;
};

}  // namespace cv
