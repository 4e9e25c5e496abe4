#include "village/widgets/rounded_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

float ClampRadius(float r) {
    return std::clamp(std::isfinite(r) ? r : 0.0f, 0.0f, RoundedRect::RadiusMax);
}

// Scales a pair of radii down so that together they fit `length`.
void FitPair(float length, float& a, float& b) {
    const float sum = a + b;
    if (length < sum && sum > 0.0f) {
        const float scale = length / sum;
        a *= scale;
        b *= scale;
    }
}

}  // namespace

void RoundedRect::SetRadius(float commonRadius) {
    radius = {ClampRadius(commonRadius)};
    SetVerticesDirty();
}

void RoundedRect::SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom) {
    radius = {ClampRadius(rightTop), ClampRadius(leftTop), ClampRadius(leftBottom), ClampRadius(rightBottom)};
    SetVerticesDirty();
}

void RoundedRect::SetSmoothEdge(bool value) {
    smoothEdge = value;
    SetVerticesDirty();
}

bool RoundedRect::IsSameRadius() const {
    if (radius.size() < 4) return true;
    return radius[0] == radius[1] && radius[1] == radius[2] && radius[2] == radius[3];
}

int RoundedRect::RadiusToSegmentsCount(float r) const {
    return static_cast<int>(std::floor(std::sqrt(r / unitsPerPixel) * QuarterPi)) + 1;
}

std::array<float, 4> RoundedRect::FittedRadii(float w, float h) const {
    std::array<float, 4> r{};
    for (int k = 0; k < 4; ++k) {
        const float value =
            radius.empty() ? 0.0f : (radius.size() < 4 ? radius[0] : radius[static_cast<std::size_t>(k)]);
        r[static_cast<std::size_t>(k)] = value;
    }
    FitPair(w, r[LT], r[RT]);
    FitPair(w, r[LB], r[RB]);
    FitPair(h, r[LT], r[LB]);
    FitPair(h, r[RB], r[RT]);
    return r;
}

float RoundedRect::CurrentUnitsPerPixel() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void RoundedRect::LateUpdate(float) {
    // The mesh depends on the canvas scale (segment counts, the one-pixel fringe): a resized
    // window must rebuild it.
    if (CurrentUnitsPerPixel() != unitsPerPixel) SetVerticesDirty();
}

void RoundedRect::PopulateMesh(MeshBuilder& mesh) {
    unitsPerPixel = CurrentUnitsPerPixel();
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) return;
    const Rect rect = rt->GetRect();
    const float w = rect.w;
    const float h = rect.h;
    const std::array<float, 4> r = FittedRadii(w, h);

    const Vec2 corners[4] = {
        {rect.x + w, rect.y + h}, {rect.x, rect.y + h}, {rect.x, rect.y}, {rect.x + w, rect.y}};
    // Inwards from each corner by its radius on both axes.
    const Vec2 inwards[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const bool separate = !IsSameRadius();

    Fan fans[4];
    for (int k = 0; k < 4; ++k) {
        const float rk = r[static_cast<std::size_t>(k)];
        const Vec2 centre = corners[k] + inwards[k] * rk;
        fans[k] = AddCorner(mesh, corners[k], centre, rk, k, separate);
    }

    // Across the four fan centres.
    mesh.AddTriangle(fans[LB].centre, fans[LT].centre, fans[RT].centre);
    mesh.AddTriangle(fans[RT].centre, fans[RB].centre, fans[LB].centre);
    // Each side joins the two fans next to it: top (RT to LT), left (LT to LB), bottom (LB to
    // RB), right (RB to RT).
    const int sides[4][2] = {{RT, LT}, {LT, LB}, {LB, RB}, {RB, RT}};
    for (const auto& side : sides) {
        const Fan& a = fans[side[0]];
        const Fan& b = fans[side[1]];
        mesh.AddTriangle(a.centre, b.centre, a.first);
        mesh.AddTriangle(a.first, b.last, b.centre);
    }
}

RoundedRect::Fan RoundedRect::AddCorner(MeshBuilder& mesh, Vec2 corner, Vec2 centre, float r, int k,
                                        bool separateRadii) const {
    Fan fan;
    if (r <= RadiusMin) {
        // A sharp corner: one vertex serves as centre and as both ends of the arc.
        fan.centre = fan.first = fan.last = mesh.AddVertex(corner, color);
        return fan;
    }
    const int n = RadiusToSegmentsCount(r);
    const float fk = static_cast<float>(k);
    Vec2 hub = centre;
    if (separateRadii) {
        const float towards = (0.5f - fk) * HalfPi;
        hub += Vec2{std::sin(towards), std::cos(towards)} * (r * 0.5f);
    }
    const int t = mesh.AddVertex(hub, color);
    fan.centre = t;
    for (int i = 0; i <= n; ++i) {
        const float theta = (static_cast<float>(i) / n - fk) * HalfPi;
        const bool end = i == 0 || i == n;
        const float rho = (smoothEdge && !end) ? r - unitsPerPixel : r;
        mesh.AddVertex(centre + Vec2{std::sin(theta), std::cos(theta)} * rho, color);
    }
    for (int i = 0; i < n; ++i) mesh.AddTriangle(t, t + i + 1, t + i + 2);
    fan.first = t + 1;
    fan.last = t + n + 1;

    if (smoothEdge) {
        // A transparent ring just outside the arc: the edge fades out over about a pixel.
        const int f = t + n + 2;
        const float outer = r / std::cos(QuarterPi / static_cast<float>(n));
        const Color clear = color.WithAlpha(0.0f);
        for (int i = 0; i < n; ++i) {
            const float theta = ((static_cast<float>(i) + 0.5f) / n - fk) * HalfPi;
            mesh.AddVertex(centre + Vec2{std::sin(theta), std::cos(theta)} * outer, clear);
        }
        for (int i = 0; i < n; ++i) {
            const int arcA = t + 1 + i;
            const int arcB = t + 2 + i;
            mesh.AddTriangle(arcA, f + i, arcB);
            if (i > 0) mesh.AddTriangle(arcA, f + i - 1, f + i);
        }
    }
    return fan;
}

}  // namespace cv
