#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/render/font_library.h"

namespace cv {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Rotates a point clockwise (y down) about a pivot.
Vec2 Rotate(Vec2 p, Vec2 pivot, float cosA, float sinA) {
    const Vec2 d = p - pivot;
    return {pivot.x + d.x * cosA - d.y * sinA, pivot.y + d.x * sinA + d.y * cosA};
}

// Colour emoji bitmaps are 136 x 128 with the picture in the middle 128 x 128: icons use that
// square, so an emoji icon is as wide as it is tall.
constexpr float EmojiSideBearing = 4.0f;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts, const IconMap& icons, std::filesystem::path imageRoot)
    : renderer(renderer),
      fonts(fonts),
      icons(icons),
      imageRoot(std::move(imageRoot)),
      shaper(fonts),
      textures(renderer),
      painter(renderer, fonts, shaper, textures) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() = default;

bool Renderer::CoversTarget(const DrawCommand& command) const {
    int w = 0;
    int h = 0;
    TargetSize(w, h);
    auto coversBox = [&](float left, float top, float right, float bottom) {
        return left <= 0.0f && top <= 0.0f && right >= static_cast<float>(w) && bottom >= static_cast<float>(h);
    };
    if (const auto* rect = std::get_if<DrawRectCmd>(&command)) {
        return rect->Rotation == 0.0f && ToSdl(rect->Fill).a == 255 &&
               coversBox(rect->X, rect->Y, rect->X + rect->W, rect->Y + rect->H);
    }
    // An upright quad of opaque vertices (a backdrop, the sky's gradient).
    const auto* mesh = std::get_if<DrawMeshCmd>(&command);
    if (mesh == nullptr || !mesh->Icon.empty() || mesh->Vertices.size() != 4 || mesh->Indices.size() != 6) return false;
    float left = mesh->Vertices[0].X, right = left, top = mesh->Vertices[0].Y, bottom = top;
    for (const DrawVertex& v : mesh->Vertices) {
        if (ToSdl(v.VertexColor).a != 255) return false;
        left = std::min(left, v.X);
        right = std::max(right, v.X);
        top = std::min(top, v.Y);
        bottom = std::max(bottom, v.Y);
    }
    for (const DrawVertex& v : mesh->Vertices) {
        if ((v.X != left && v.X != right) || (v.Y != top && v.Y != bottom)) return false;
    }
    for (int i : mesh->Indices) {
        if (i < 0 || i >= 4) return false;
    }
    // Both triangles whole: each leaves out a different corner, and those two are opposite.
    const int missing0 = 6 - mesh->Indices[0] - mesh->Indices[1] - mesh->Indices[2];
    const int missing1 = 6 - mesh->Indices[3] - mesh->Indices[4] - mesh->Indices[5];
    if (missing0 < 0 || missing0 > 3 || missing1 < 0 || missing1 > 3 || missing0 == missing1) return false;
    const DrawVertex& m0 = mesh->Vertices[static_cast<std::size_t>(missing0)];
    const DrawVertex& m1 = mesh->Vertices[static_cast<std::size_t>(missing1)];
    if (m0.X == m1.X || m0.Y == m1.Y) return false;
    for (std::size_t t = 0; t < 2; ++t) {
        const int a = mesh->Indices[t * 3], b = mesh->Indices[t * 3 + 1], c = mesh->Indices[t * 3 + 2];
        if (a == b || b == c || a == c) return false;
    }
    return coversBox(left, top, right, bottom);
}

std::size_t Renderer::FirstShownCommand(const DrawList& list) const {
    // The last opaque command that covers the whole target outside any clip hides everything
    // drawn before it, the clear included (the village's ground, the start-up sky).
    std::size_t first = 0;
    int clips = 0;
    for (std::size_t i = 0; i < list.Commands.size(); ++i) {
        const DrawCommand& command = list.Commands[i];
        if (std::holds_alternative<DrawPushClipCmd>(command)) {
            ++clips;
        } else if (std::holds_alternative<DrawPopClipCmd>(command)) {
            clips = std::max(0, clips - 1);
        } else if (clips == 0 && CoversTarget(command)) {
            first = i;
        }
    }
    return first;
}

void Renderer::Render(const DrawList& list) {
    stats = RenderStats{};
    if (!renderer) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    clipEmpty = false;
    const std::size_t firstShown = FirstShownCommand(list);
    if (firstShown == 0 && (list.Commands.empty() || !CoversTarget(list.Commands[0]))) {
        const SDL_Color clear = ToSdl(list.ClearColor);
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer);
    }
    this->list = &list;
    coverIndex = static_cast<std::size_t>(-1);
    stats.Commands = firstShown;
    stats.HiddenCommandsSkipped = firstShown;
    for (std::size_t index = firstShown; index < list.Commands.size(); ++index) {
        const DrawCommand& command = list.Commands[index];
        ++stats.Commands;
        std::visit(
            [this, index](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                if constexpr (std::is_same_v<T, DrawPushClipCmd>) {
                    SetClip(true, cmd.X, cmd.Y, cmd.W, cmd.H);
                } else if constexpr (std::is_same_v<T, DrawPopClipCmd>) {
                    SetClip(cmd.HasClip, cmd.X, cmd.Y, cmd.W, cmd.H);
                } else if (!clipEmpty) {
                    if constexpr (std::is_same_v<T, DrawRectCmd>) DrawRect(cmd);
                    if constexpr (std::is_same_v<T, DrawIconCmd>) DrawIcon(cmd);
                    if constexpr (std::is_same_v<T, DrawTextCmd>) DrawText(cmd);
                    if constexpr (std::is_same_v<T, DrawMeshCmd>) DrawMesh(cmd, index);
                }
            },
            command);
    }
    this->list = nullptr;
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Renderer::TargetSize(int& w, int& h) const {
    w = 0;
    h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
}

void Renderer::SetClip(bool has, float x, float y, float w, float h) {
    if (!has) {
        SDL_RenderSetClipRect(renderer, nullptr);
        clipEmpty = false;
        return;
    }
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    const int right = static_cast<int>(std::ceil(x + w));
    const int bottom = static_cast<int>(std::ceil(y + h));
    // An empty clip hides everything; SDL would read a zero-sized clip rectangle differently
    // from one renderer to the next, so the draws are skipped instead.
    clipEmpty = right <= left || bottom <= top;
    if (clipEmpty) return;
    const SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer, &rect);
}

void Renderer::FillSpans(const std::vector<PixelSpan>& rows, Color color) {
    if (rows.empty()) return;
    rects.clear();
    rects.reserve(rows.size());
    for (const PixelSpan& span : rows) rects.push_back({span.X, span.Y, span.W, 1});
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // Opaque fills need no blending, which is the slow part of filling in software.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::FillShape(const ShapeMesh& mesh, Color color, float rotation, Vec2 pivot) {
    if (mesh.Indices.empty() || color.a <= 0.0f) return;
    const SDL_Color c = ToSdl(color);
    const float radians = rotation * Pi / 180.0f;
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    if (software) {
        int w = 0;
        int h = 0;
        TargetSize(w, h);
        spans.SetBounds(w, h);
        spans.Clear();
        auto point = [&](int index) {
            const Vec2 p = mesh.Points[index];
            return rotation != 0.0f ? Rotate(p, pivot, cosA, sinA) : p;
        };
        for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
            spans.AddTriangle(point(mesh.Indices[i]), point(mesh.Indices[i + 1]), point(mesh.Indices[i + 2]));
        }
        FillSpans(spans.Merged(), color);
        return;
    }
    vertices.clear();
    vertices.reserve(mesh.Points.size());
    for (Vec2 p : mesh.Points) {
        if (rotation != 0.0f) p = Rotate(p, pivot, cosA, sinA);
        vertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0.0f, 0.0f}});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), mesh.Indices.data(),
                       static_cast<int>(mesh.Indices.size()));
}

void Renderer::DrawRect(const DrawRectCmd& cmd) {
    ++stats.Rects;
    if (cmd.Fill.a <= 0.0f || cmd.W <= 0.0f || cmd.H <= 0.0f) return;
    if (cmd.Rotation == 0.0f) {
        const SDL_Color c = ToSdl(cmd.Fill);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{cmd.X, cmd.Y, cmd.W, cmd.H};
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &rect);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    scratch.Clear();
    AppendRoundedRect(scratch, Rect{cmd.X, cmd.Y, cmd.W, cmd.H}, 0.0f);  // a turned quad
    FillShape(scratch, cmd.Fill, cmd.Rotation, {cmd.X + cmd.W * 0.5f, cmd.Y + cmd.H * 0.5f});
}

const CachedTexture* Renderer::ImageTexture(const std::string& relativePath) {
    key.assign("i|");
    key.append(relativePath);
    if (const CachedTexture* found = textures.Find(key)) return found;
    if (failedImages.count(relativePath) != 0) return nullptr;
    SDL_Surface* surface = nullptr;
    if (Assets::IsSafeRelativePath(relativePath)) {
        surface = IMG_Load((imageRoot / relativePath).string().c_str());
    }
    if (!surface) {
        // Once per file: a missing image must not flood the log every frame.
        failedImages.insert(relativePath);
        Log::Warning("Renderer: cannot load image \"" + relativePath + "\"; drawing a placeholder");
        return nullptr;
    }
    const CachedTexture* made = textures.Add(key, surface, true);
    SDL_FreeSurface(surface);
    return made;
}

bool Renderer::ResolveIcon(std::string_view icon, IconTexture& out) {
    const IconSource* source = icons.Lookup(icon);
    if (!source) return false;
    if (source->IsImage()) {
        const CachedTexture* texture = ImageTexture(source->Image);
        if (!texture || !texture->Texture) return false;
        out = {texture->Texture, 0.0f, 0.0f, static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
        return true;
    }
    const CachedTexture* texture = painter.Emoji(source->Emoji);
    if (!texture || !texture->Texture) return false;
    const float w = static_cast<float>(texture->Width);
    const float h = static_cast<float>(texture->Height);
    const float bearing = w > 2.0f * EmojiSideBearing ? EmojiSideBearing : 0.0f;
    out = {texture->Texture, bearing, 0.0f, w - 2.0f * bearing, h};
    return true;
}

float Renderer::IconAspect(std::string_view icon) {
    IconTexture texture;
    if (!ResolveIcon(icon, texture) || texture.W <= 0.0f || texture.H <= 0.0f) return 1.0f;
    return texture.W / texture.H;
}

void Renderer::DrawPlaceholder(float x, float y, float w, float h, float rotation, float alpha) {
    ++stats.Placeholders;
    const float side = std::min(w, h);
    if (side <= 0.0f) return;
    const Rect square{x + (w - side) * 0.5f, y + (h - side) * 0.5f, side, side};
    scratch.Clear();
    AppendRoundedRect(scratch, square, side * 0.2f);
    FillShape(scratch, Color{0.62f, 0.62f, 0.64f, alpha}, rotation, square.Center());
    TextPaintStyle style;
    style.PixelSize = std::max(1, static_cast<int>(std::lround(side * 0.7f)));
    style.Bold = true;
    style.Tint = Color{1.0f, 1.0f, 1.0f, alpha};
    style.Rotation = rotation;
    style.Pivot = square.Center();
    const ShapedText& layout = shaper.Layout("?", style.PixelSize, true);
    painter.Draw("?", {square.Center().x - layout.Width * 0.5f, square.Center().y - layout.Height * 0.5f}, style);
}

void Renderer::DrawIcon(const DrawIconCmd& cmd) {
    ++stats.Icons;
    if (cmd.Tint.a <= 0.0f || cmd.W <= 0.0f || cmd.H <= 0.0f) return;
    IconTexture texture;
    if (!ResolveIcon(cmd.Icon, texture)) {
        DrawPlaceholder(cmd.X, cmd.Y, cmd.W, cmd.H, cmd.Rotation, cmd.Tint.a);
        return;
    }
    // The drawn part of the icon (fills select a sub-range) goes to the matching part of the box.
    const float u0 = Clamp01(std::min(cmd.U0, cmd.U1));
    const float u1 = Clamp01(std::max(cmd.U0, cmd.U1));
    const float v0 = Clamp01(std::min(cmd.V0, cmd.V1));
    const float v1 = Clamp01(std::max(cmd.V0, cmd.V1));
    if (u1 <= u0 || v1 <= v0) return;
    const float left = cmd.X + cmd.W * (cmd.FlipX ? 1.0f - u1 : u0);
    const float right = cmd.X + cmd.W * (cmd.FlipX ? 1.0f - u0 : u1);
    const float top = cmd.Y + cmd.H * (cmd.FlipY ? 1.0f - v1 : v0);
    const float bottom = cmd.Y + cmd.H * (cmd.FlipY ? 1.0f - v0 : v1);
    // A copy, not a textured quad: the software renderer scales and blends copies many times
    // faster than it maps triangles.
    const int sx0 = static_cast<int>(std::lround(texture.X + texture.W * u0));
    const int sx1 = static_cast<int>(std::lround(texture.X + texture.W * u1));
    const int sy0 = static_cast<int>(std::lround(texture.Y + texture.H * v0));
    const int sy1 = static_cast<int>(std::lround(texture.Y + texture.H * v1));
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    const SDL_FRect dst{left, top, right - left, bottom - top};
    const SDL_Color tint = ToSdl(cmd.Tint);
    SDL_SetTextureColorMod(texture.Texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture.Texture, tint.a);
    const int flip = (cmd.FlipX ? SDL_FLIP_HORIZONTAL : 0) | (cmd.FlipY ? SDL_FLIP_VERTICAL : 0);
    if (cmd.Rotation == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer, texture.Texture, &src, &dst);
        return;
    }
    // Turned about the centre of the whole box, which a partial fill does not share.
    const SDL_FPoint centre{cmd.X + cmd.W * 0.5f - left, cmd.Y + cmd.H * 0.5f - top};
    SDL_RenderCopyExF(renderer, texture.Texture, &src, &dst, cmd.Rotation, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawText(const DrawTextCmd& cmd) {
    ++stats.Texts;
    if (cmd.Text.empty() || cmd.TextColor.a <= 0.0f) return;
    TextPaintStyle style;
    style.PixelSize = TextPainter::RasterSize(cmd.FontSize);
    // Within half a pixel of the raster the text is drawn as rasterised; beyond, scaled to size.
    const float ratio = cmd.FontSize / static_cast<float>(style.PixelSize);
    style.Scale = std::fabs(cmd.FontSize - static_cast<float>(style.PixelSize)) < 0.5f ? 1.0f : ratio;
    style.Bold = cmd.Bold;
    style.Rotation = cmd.Rotation;
    style.Pivot = {cmd.X + cmd.W * 0.5f, cmd.Y + cmd.H * 0.5f};
    const Vec2 origin{cmd.X, cmd.Y};
    const float rim = std::max(1.0f, std::round(static_cast<float>(style.PixelSize) / 14.0f));
    if (cmd.Shadow) {
        style.Tint = Color{0.0f, 0.0f, 0.0f, 0.35f * cmd.TextColor.a};
        painter.Draw(cmd.Text, origin + Vec2{rim * 0.5f, rim * 1.5f}, style);
    }
    if (cmd.Outline && cmd.OutlineColor.a > 0.0f) {
        style.Tint = cmd.OutlineColor.WithAlpha(1.0f);
        painter.DrawOutline(cmd.Text, origin, style, static_cast<int>(rim), cmd.OutlineColor.a * cmd.TextColor.a);
    }
    style.Tint = cmd.TextColor;
    painter.Draw(cmd.Text, origin, style);
}

void Renderer::DrawGeometry(const DrawMeshCmd& cmd, const IconTexture* texture, const std::vector<int>& indices) {
    if (indices.empty()) return;
    int tw = 1;
    int th = 1;
    if (texture) SDL_QueryTexture(texture->Texture, nullptr, nullptr, &tw, &th);
    vertices.clear();
    vertices.reserve(cmd.Vertices.size());
    for (const DrawVertex& v : cmd.Vertices) {
        SDL_Vertex out{{v.X, v.Y}, ToSdl(v.VertexColor), {0.0f, 0.0f}};
        if (texture) {
            out.tex_coord = {(texture->X + texture->W * v.U) / static_cast<float>(std::max(tw, 1)),
                             (texture->Y + texture->H * v.V) / static_cast<float>(std::max(th, 1))};
        }
        vertices.push_back(out);
    }
    SDL_RenderGeometry(renderer, texture ? texture->Texture : nullptr, vertices.data(),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
}

bool Renderer::FillsAsRows(const DrawMeshCmd& cmd, float& opacity) const {
    opacity = 0.0f;
    if (!software || cmd.Vertices.empty()) return false;
    const Color base = cmd.Vertices.front().VertexColor;
    for (const DrawVertex& v : cmd.Vertices) {
        if (v.VertexColor.r != base.r || v.VertexColor.g != base.g || v.VertexColor.b != base.b) return false;
        if (v.VertexColor.a <= 0.0f) continue;
        if (opacity == 0.0f) opacity = v.VertexColor.a;
        else if (v.VertexColor.a != opacity) return false;
    }
    return true;
}

bool Renderer::MonotoneOutline(const DrawMeshCmd& cmd, const std::vector<int>& indices) {
    auto at = [&](int i) {
        const DrawVertex& v = cmd.Vertices[static_cast<std::size_t>(i)];
        return Vec2{v.X, v.Y};
    };
    auto key = [](int u, int v) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(u, v))) << 32) |
               static_cast<std::uint32_t>(std::max(u, v));
    };
    // The fully opaque triangles' edges, and their area.
    outlineEdges.clear();
    double area = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (!(cmd.Vertices[static_cast<std::size_t>(a)].VertexColor.a > 0.0f &&
              cmd.Vertices[static_cast<std::size_t>(b)].VertexColor.a > 0.0f &&
              cmd.Vertices[static_cast<std::size_t>(c)].VertexColor.a > 0.0f)) {
            continue;
        }
        const Vec2 pa = at(a), pb = at(b), pc = at(c);
        const float twice = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        if (twice == 0.0f) return false;  // a sliver SDL and the rows might see differently
        area += std::fabs(static_cast<double>(twice));
        ++count;
        outlineEdges.insert(outlineEdges.end(), {key(a, b), key(b, c), key(c, a)});
    }
    if (count < 3) return false;  // nothing to gain
    std::sort(outlineEdges.begin(), outlineEdges.end());
    // Inner edges are shared by two triangles, the outline's by one; each corner of the
    // outline has two outline edges.
    outlineLinks.assign(cmd.Vertices.size(), {-1, -1});
    int first = -1;
    std::size_t outline = 0;
    for (std::size_t k = 0; k < outlineEdges.size();) {
        std::size_t same = k + 1;
        while (same < outlineEdges.size() && outlineEdges[same] == outlineEdges[k]) ++same;
        if (same - k > 2) return false;  // three triangles on one edge: an overlap
        if (same - k == 1) {
            const auto u = static_cast<int>(outlineEdges[k] >> 32);
            const auto v = static_cast<int>(outlineEdges[k] & 0xFFFFFFFFu);
            for (const auto& [from, to] : {std::pair{u, v}, std::pair{v, u}}) {
                auto& links = outlineLinks[static_cast<std::size_t>(from)];
                if (links[0] < 0) links[0] = to;
                else if (links[1] < 0) links[1] = to;
                else return false;
            }
            if (first < 0) first = u;
            ++outline;
        }
        k = same;
    }
    if (outline < 3) return false;
    // One loop through every outline edge: no loose end, no corner passed twice.
    ring.clear();
    int previous = -1;
    int corner = first;
    for (std::size_t k = 0; k < outline; ++k) {
        auto& links = outlineLinks[static_cast<std::size_t>(corner)];
        if (links[0] < 0 || links[1] < 0) return false;
        ring.push_back(at(corner));
        const int next = links[0] != previous ? links[0] : links[1];
        links = {-2, -2};  // passed
        previous = corner;
        corner = next;
    }
    if (corner != first) return false;
    // Each row must cross the outline once: from its top corner down to its bottom one, both
    // ways round, the outline never climbs (rounded corners dent it a little, which is fine).
    std::size_t top = 0;
    std::size_t bottom = 0;
    double enclosed = 0.0;
    for (std::size_t k = 0; k < outline; ++k) {
        if (ring[k].y < ring[top].y) top = k;
        if (ring[k].y > ring[bottom].y) bottom = k;
        const Vec2 p0 = ring[k], p1 = ring[(k + 1) % outline];
        enclosed += static_cast<double>(p0.x) * p1.y - static_cast<double>(p1.x) * p0.y;
    }
    for (const std::size_t step : {std::size_t{1}, outline - 1}) {
        for (std::size_t k = top; k != bottom; k = (k + step) % outline) {
            if (ring[(k + step) % outline].y < ring[k].y) return false;
        }
    }
    // The triangles tile the outline once over: their areas add up to its area.
    return std::fabs(std::fabs(enclosed) - area) <= area * 1e-4;
}

void Renderer::OpaqueSpans(const DrawMeshCmd& cmd, const std::vector<int>& indices, SpanBuffer* buffer,
                           std::vector<int>* edges) {
    if (buffer) {
        int w = 0;
        int h = 0;
        TargetSize(w, h);
        buffer->SetBounds(w, h);
        buffer->Clear();
    }
    // Triangles that tile an outline crossed once by every row (ellipses, rounded panels) cover
    // just its polygon: one span a row instead of one per triangle to sort and join.
    const bool polygon = buffer != nullptr && MonotoneOutline(cmd, indices);
    if (polygon) buffer->AddMonotonePolygon(ring);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const DrawVertex& a = cmd.Vertices[indices[i]];
        const DrawVertex& b = cmd.Vertices[indices[i + 1]];
        const DrawVertex& c = cmd.Vertices[indices[i + 2]];
        if (a.VertexColor.a > 0.0f && b.VertexColor.a > 0.0f && c.VertexColor.a > 0.0f) {
            if (buffer && !polygon) buffer->AddTriangle({a.X, a.Y}, {b.X, b.Y}, {c.X, c.Y});
        } else if (edges) {
            edges->insert(edges->end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
}

namespace {
// Indices of the triangles of a mesh that are in range (SDL rejects a whole mesh for one bad
// index).
void ValidTriangles(const DrawMeshCmd& cmd, std::vector<int>& out) {
    out.clear();
    const int count = static_cast<int>(cmd.Vertices.size());
    for (std::size_t i = 0; i + 2 < cmd.Indices.size(); i += 3) {
        const int a = cmd.Indices[i], b = cmd.Indices[i + 1], c = cmd.Indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        out.insert(out.end(), {a, b, c});
    }
}

// How far ahead a shadow looks for the panel drawn over it (the panel, its rim, its fill).
constexpr std::size_t CoverLookAhead = 4;
// Shades of a fading edge: a ramp a pixel wide shows no steps at this many, and each shade is
// one batch of fills.
constexpr int EdgeShades = 16;
}  // namespace

const std::vector<PixelSpan>* Renderer::CoverAfter(std::size_t index) {
    if (list == nullptr) return nullptr;
    const DrawCommands& commands = list->Commands;
    for (std::size_t j = index + 1; j < commands.size() && j <= index + CoverLookAhead; ++j) {
        const DrawCommand& next = commands[j];
        // A clip change may leave the panel's pixels outside the clip, so it stops the search.
        if (std::holds_alternative<DrawPushClipCmd>(next) || std::holds_alternative<DrawPopClipCmd>(next)) break;
        const auto* mesh = std::get_if<DrawMeshCmd>(&next);
        float opacity = 0.0f;
        if (mesh == nullptr || !mesh->Icon.empty() || !FillsAsRows(*mesh, opacity) ||
            ToSdl(mesh->Vertices.front().VertexColor.WithAlpha(opacity)).a != 255) {
            continue;
        }
        if (coverIndex != j) {
            ValidTriangles(*mesh, coverTriangles);
            OpaqueSpans(*mesh, coverTriangles, &coverSpans, nullptr);
            const std::vector<PixelSpan>& rows = coverSpans.Merged();
            cover.assign(rows.begin(), rows.end());
            coverIndex = j;
        }
        return &cover;
    }
    return nullptr;
}

void Renderer::DrawMesh(const DrawMeshCmd& cmd, std::size_t index) {
    ++stats.Meshes;
    if (cmd.Vertices.empty() || cmd.Indices.size() < 3) return;
    ValidTriangles(cmd, triangles);
    if (triangles.empty()) return;
    IconTexture texture;
    const bool textured = !cmd.Icon.empty() && ResolveIcon(cmd.Icon, texture);
    if (textured) {
        DrawGeometry(cmd, &texture, triangles);
        return;
    }
    if (software) {
        int w = 0;
        int h = 0;
        TargetSize(w, h);
        if (VerticalGradientBands(cmd, triangles, w, h, bands)) {
            for (const GradientBand& band : bands) {
                SDL_SetRenderDrawColor(renderer, band.Fill.r, band.Fill.g, band.Fill.b, band.Fill.a);
                if (band.Fill.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                const SDL_Rect rect{band.X, band.Y, band.W, band.H};
                SDL_RenderFillRect(renderer, &rect);
                if (band.Fill.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            }
            return;
        }
    }
    // The software renderer's triangle fill leaves hairline gaps between neighbouring triangles,
    // which shows on rounded panels at small scales. One-colour meshes (a panel and its fading
    // edge) get their opaque part filled row by row, which has no gaps.
    float opacity = 0.0f;
    if (!FillsAsRows(cmd, opacity)) {
        DrawGeometry(cmd, nullptr, triangles);
        return;
    }
    if (opacity <= 0.0f) return;
    const Color fill = cmd.Vertices.front().VertexColor.WithAlpha(opacity);
    const bool opaque = ToSdl(fill).a == 255;
    fading.clear();
    const std::vector<PixelSpan>* rows = nullptr;
    if (coverIndex == index) {
        // The rows were worked out already, as the cover of the shadow below.
        OpaqueSpans(cmd, triangles, nullptr, &fading);
        rows = &cover;
    } else {
        OpaqueSpans(cmd, triangles, &spans, &fading);
        rows = &spans.Merged();
    }
    if (!opaque) {
        // A translucent shadow under an opaque panel: the panel replaces the pixels it covers,
        // so they are not blended at all.
        if (const std::vector<PixelSpan>* over = CoverAfter(index)) {
            SubtractSpans(*rows, *over, uncovered);
            for (const PixelSpan& span : *rows) stats.CoveredPixelsSkipped += static_cast<std::size_t>(span.W);
            for (const PixelSpan& span : uncovered) stats.CoveredPixelsSkipped -= static_cast<std::size_t>(span.W);
            rows = &uncovered;
        }
    }
    FillSpans(*rows, fill);
    // The fading edge (a pixel wide) in shades of the same colour, by the same pixel rule as
    // the rows, so the two meet without a gap or an overlap.
    FillFadingEdge(cmd, fading, fill);
}

void Renderer::FillFadingEdge(const DrawMeshCmd& cmd, const std::vector<int>& edge, Color color) {
    if (edge.empty()) return;
    int w = 0;
    int h = 0;
    TargetSize(w, h);
    spans.SetBounds(w, h);
    shaded.clear();
    for (std::size_t i = 0; i + 2 < edge.size(); i += 3) {
        const DrawVertex& a = cmd.Vertices[edge[i]];
        const DrawVertex& b = cmd.Vertices[edge[i + 1]];
        const DrawVertex& c = cmd.Vertices[edge[i + 2]];
        spans.AddShadedTriangle({a.X, a.Y}, {b.X, b.Y}, {c.X, c.Y}, a.VertexColor.a, b.VertexColor.a,
                                c.VertexColor.a, EdgeShades, shaded);
    }
    // One batch of rectangles per shade.
    shadeStart.assign(EdgeShades + 2, 0);
    for (const ShadedSpan& span : shaded) ++shadeStart[static_cast<std::size_t>(span.Level) + 1];
    for (std::size_t i = 1; i < shadeStart.size(); ++i) shadeStart[i] += shadeStart[i - 1];
    rects.resize(shaded.size());
    shadeNext.assign(shadeStart.begin(), shadeStart.end() - 1);
    for (const ShadedSpan& span : shaded) {
        rects[shadeNext[static_cast<std::size_t>(span.Level)]++] = SDL_Rect{span.X, span.Y, span.W, 1};
    }
    const SDL_Color c = ToSdl(color);
    for (int level = 1; level <= EdgeShades; ++level) {
        const std::size_t first = shadeStart[static_cast<std::size_t>(level)];
        const std::size_t end = shadeStart[static_cast<std::size_t>(level) + 1];
        if (end == first) continue;
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b,
                               Channel(static_cast<float>(level) / static_cast<float>(EdgeShades)));
        SDL_RenderFillRects(renderer, rects.data() + first, static_cast<int>(end - first));
    }
}

}  // namespace cv
