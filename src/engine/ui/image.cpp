/*
 * Turns an image's settings into one draw command, or none when it would be invisible or empty.
 * The local rectangle is first fitted to the icon's aspect, then cut down by the fill, with the
 * texture range cut to match so that a partial icon is cropped and not squeezed. Radial fills
 * leave this path early and become a mesh, since their shape is a polygon.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/draw/icon_metrics.h"
#include "engine/draw/ui_draw_context.h"
#include "engine/ui/rect_transform.h"

namespace cv {

Rect Image::DrawnRect() const {
    const RectTransform* rt = GetRectTransform();
    Rect r = rt != nullptr ? rt->GetRect() : Rect{};
    if (!preserveAspect || icon.empty() || r.w <= 0.0f || r.h <= 0.0f) return r;
    const float aspect = IconMetrics::Aspect(icon);
    // The rectangle is wider than the icon, so height limits the fit: 200 x 100 with aspect 1
    // becomes 100 x 100, moved right by 50.
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        r.x += (r.w - w) * 0.5f;
        r.w = w;
    } else {
        const float h = r.w / aspect;
        r.y += (r.h - h) * 0.5f;
        r.h = h;
    }
    return r;
}

namespace {

// The point where a ray from the rectangle's centre at `angle` (radians) leaves it.
Vec2 RectBoundaryPoint(const Rect& r, float angle) {
    const Vec2 c = r.Center();
    const float hw = r.w * 0.5f;
    const float hh = r.h * 0.5f;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // A direction almost parallel to a pair of sides never reaches them, so it gets a huge
    // distance and the minimum below picks the other pair.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

void EmitRadial(UiDrawContext& ctx, const Rect& r, float amount, int origin, bool clockwise, Color color,
                const std::string& icon, const Node* source) {
    static constexpr float StartAngles[4] = {-Pi / 2, 0.0f, Pi / 2, Pi};  // bottom, right, top, left
    const float start = StartAngles[std::clamp(origin, 0, 3)];
    // Angles grow anticlockwise with y up, hence the negative sweep for clockwise. It is never
    // zero here, because EmitDraw returns early for an empty fill, so the divisions by it below
    // are sound.
    const float sweep = 2.0f * Pi * amount * (clockwise ? -1.0f : 1.0f);
    // Boundary points at the start, at every corner the sweep passes, and at the end, so the
    // filled part is exactly a polygon of the rectangle. A sweep of less than a full turn
    // passes each corner at most once.
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    std::array<float, 4 * 5> passes{};
    std::size_t passCount = 0;
    for (float c : corners) {
        // atan2 yields one angle per corner, but the sweep can run below -Pi or above Pi, so each
        // corner is also tried whole turns away.
        for (int k = -2; k <= 2; ++k) {
            const float a = c + k * 2.0f * Pi;
            const float rel = (a - start) / sweep;
            // Dividing by the signed sweep makes progress run from 0 to 1 in either direction. The
            // margins drop corners that coincide with the start or end, which get vertices of
            // their own. On a square, a clockwise quarter from the top meets the corner at Pi/4
            // with progress 0.5.
            if (rel > 1e-5f && rel < 1.0f - 1e-5f) passes[passCount++] = a;
        }
    }
    std::sort(passes.begin(), passes.begin() + static_cast<std::ptrdiff_t>(passCount),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });

    DrawMeshCmd& mesh = ctx.List->Commands.Add<DrawMeshCmd>();
    mesh.Icon.assign(icon);
    mesh.Source = source;
    auto vertex = [&](Vec2 p) {
        const Vec2 w = ctx.LocalToWindow.Apply(p);
        const float u = r.w > 0 ? (p.x - r.x) / r.w : 0.0f;
        // Local y points up while v runs down from the top, so v is flipped.
        const float v = r.h > 0 ? 1.0f - (p.y - r.y) / r.h : 0.0f;
        mesh.Vertices.push_back({w.x, w.y, color, u, v});
    };
    vertex(r.Center());
    vertex(RectBoundaryPoint(r, start));
    for (std::size_t i = 0; i < passCount; ++i) vertex(RectBoundaryPoint(r, passes[i]));
    vertex(RectBoundaryPoint(r, start + sweep));
    // A fan around the centre, vertex 0: the quarter above has 4 vertices and so 2 triangles.
    for (int i = 1; i + 1 < static_cast<int>(mesh.Vertices.size()); ++i) {
        mesh.Indices.insert(mesh.Indices.end(), {0, i, i + 1});
    }
}

}  // namespace

void Image::EmitDraw(UiDrawContext& ctx) {
    Color c = color;
    c.a *= ctx.Alpha;
    if (c.a <= 0.0f) return;
    Rect r = DrawnRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // A Filled image at 1 counts as unfilled and takes the plain path, radial ones included.
    const bool filled = type == ImageType::Filled && fillAmount < 1.0f;
    if (filled && fillAmount <= 0.0f) return;
    if (filled && fillMethod == FillMethod::Radial360) {
        EmitRadial(ctx, r, fillAmount, fillOrigin, fillClockwise, c, icon, node());
        return;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (filled && fillMethod == FillMethod::Horizontal) {
        const float w = r.w * fillAmount;
        // Any origin other than 1 fills from the left. From the right, 100 units at 0.25 leave a
        // 25 wide strip moved by 75, with u from 0.75 to 1.
        if (fillOrigin == 1) {
            r.x += r.w - w;
            u0 = 1.0f - fillAmount;
        } else {
            u1 = fillAmount;
        }
        r.w = w;
    } else if (filled && fillMethod == FillMethod::Vertical) {
        const float h = r.h * fillAmount;
        if (fillOrigin == 1) {  // from the top
            r.y += r.h - h;
            v1 = fillAmount;
        } else {
            // Filling from the bottom keeps the lower part of the icon, which is the end of the v
            // range.
            v0 = 1.0f - fillAmount;
        }
        r.h = h;
    }
    const WindowBox box = ToWindowBox(ctx.LocalToWindow, r);
    if (icon.empty()) {
        ctx.List->Commands.Add<DrawRectCmd>() = DrawRectCmd{box.X, box.Y, box.W, box.H, box.Rotation, c, node()};
        return;
    }
    DrawIconCmd& cmd = AddIconInBox(*ctx.List, icon, box, c, node());
    // A mirrored box reflects the u range, so 0 to 0.25 becomes 0.75 to 1.
    cmd.U0 = box.Mirrored ? 1.0f - u1 : u0;
    cmd.U1 = box.Mirrored ? 1.0f - u0 : u1;
    cmd.V0 = v0;
    cmd.V1 = v1;
    cmd.FlipX = box.Mirrored;
}

}  // namespace cv
