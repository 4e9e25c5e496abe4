#include "engine/platform/same_drawing.h"

#include <cstdint>
#include <cstring>

namespace cv {
namespace {

// A field added to a command must be compared below, or pictures that differ only in it would
// not be presented. These sizes (x86-64) change with the fields and point here; a 32-bit build
// (the web's) has other sizes and leaves the check to the desktop's.
#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(DrawRectCmd) == 48, "DrawRectCmd changed: compare its new fields in SameDrawing");
static_assert(sizeof(DrawIconCmd) == 96, "DrawIconCmd changed: compare its new fields in SameDrawing");
static_assert(sizeof(DrawTextCmd) == 112, "DrawTextCmd changed: compare its new fields in SameDrawing");
static_assert(sizeof(DrawMeshCmd) == 88, "DrawMeshCmd changed: compare its new fields in SameDrawing");
static_assert(sizeof(DrawPushClipCmd) == 24, "DrawPushClipCmd changed: compare its new fields in SameDrawing");
static_assert(sizeof(DrawPopClipCmd) == 20, "DrawPopClipCmd changed: compare its new fields in SameDrawing");
#endif
// Vertices are plain floats without padding: compared as bytes.
static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "DrawVertex changed: compare it field by field");

bool Same(const DrawRectCmd& a, const DrawRectCmd& b) {
    return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H && a.Rotation == b.Rotation && a.Fill == b.Fill;
}

bool Same(const DrawIconCmd& a, const DrawIconCmd& b) {
    return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H && a.Rotation == b.Rotation && a.Tint == b.Tint &&
           a.U0 == b.U0 && a.V0 == b.V0 && a.U1 == b.U1 && a.V1 == b.V1 && a.FlipX == b.FlipX && a.FlipY == b.FlipY &&
           a.Icon == b.Icon;
}

bool Same(const DrawTextCmd& a, const DrawTextCmd& b) {
    return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H && a.FontSize == b.FontSize && a.Bold == b.Bold &&
           a.TextColor == b.TextColor && a.Outline == b.Outline && a.OutlineColor == b.OutlineColor &&
           a.Shadow == b.Shadow && a.Rotation == b.Rotation && a.Text == b.Text;
}

bool Same(const DrawMeshCmd& a, const DrawMeshCmd& b) {
    return a.Vertices.size() == b.Vertices.size() && a.Indices == b.Indices && a.Icon == b.Icon &&
           (a.Vertices.empty() ||
            std::memcmp(a.Vertices.data(), b.Vertices.data(), a.Vertices.size() * sizeof(DrawVertex)) == 0);
}

bool Same(const DrawPushClipCmd& a, const DrawPushClipCmd& b) {
    return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H;
}

bool Same(const DrawPopClipCmd& a, const DrawPopClipCmd& b) {
    return a.HasClip == b.HasClip && a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H;
}

}  // namespace

bool SameDrawing(const DrawList& a, const DrawList& b) {
    if (a.Commands.size() != b.Commands.size() || !(a.ClearColor == b.ClearColor) || !(a.ScreenSize == b.ScreenSize)) {
        return false;
    }
    for (std::size_t i = 0; i < a.Commands.size(); ++i) {
        const DrawCommand& x = a.Commands[i];
        const DrawCommand& y = b.Commands[i];
        if (x.index() != y.index()) return false;
        const bool same = std::visit(
            [&y](const auto& cmd) { return Same(cmd, std::get<std::decay_t<decltype(cmd)>>(y)); }, x);
        if (!same) return false;
    }
    return true;
}

}  // namespace cv
