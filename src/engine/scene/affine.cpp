/*
 * Builds, composes and inverts the 2D matrix together with its depth term, and reads scale,
 * rotation and bounds back out of it.
 */
#include "engine/scene/affine.h"

#include <algorithm>
#include <cmath>

namespace cv {

Affine2 Affine2::Trs(Vec3 position, float rotationDegrees, Vec3 scale) {
    Affine2 m;
    const float r = rotationDegrees * Pi / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    m.A = c * scale.x;
    m.B = s * scale.x;
    m.C = -s * scale.y;
    m.D = c * scale.y;
    m.Tx = position.x;
    m.Ty = position.y;
    m.Z = position.z;
    m.ZScale = scale.z;
    return m;
}

Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 m;
    m.A = A * o.A + C * o.B;
    m.B = B * o.A + D * o.B;
    m.C = A * o.C + C * o.D;
    m.D = B * o.C + D * o.D;
    m.Tx = A * o.Tx + C * o.Ty + Tx;
    m.Ty = B * o.Tx + D * o.Ty + Ty;
    // Depth composes as a one-dimensional transform: Z 5 and ZScale 2 over an inner Z of 3 give
    // 11.
    m.Z = Z + ZScale * o.Z;
    m.ZScale = ZScale * o.ZScale;
    return m;
}

bool Affine2::Inverse(Affine2& out) const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f || std::fabs(ZScale) < 1e-12f) return false;
    const float inv = 1.0f / det;
    Affine2 m;
    m.A = D * inv;
    m.B = -B * inv;
    m.C = -C * inv;
    m.D = A * inv;
    // The inverse offset is the inverted linear part applied to the negated translation, so m.A to
    // m.D must be filled in first.
    m.Tx = -(m.A * Tx + m.C * Ty);
    m.Ty = -(m.B * Tx + m.D * Ty);
    m.ZScale = 1.0f / ZScale;
    m.Z = -Z * m.ZScale;
    // Written only at the end, so out may be the very transform being inverted.
    out = m;
    return true;
}

// A length is never negative: a mirrored axis shows in the determinant's sign, not here.
float Affine2::ScaleX() const { return std::sqrt(A * A + B * B); }
float Affine2::ScaleY() const { return std::sqrt(C * C + D * D); }
float Affine2::RotationDegrees() const { return std::atan2(B, A) * 180.0f / Pi; }

Rect Affine2::ApplyBounds(const Rect& r) const {
    const Vec2 corners[4] = {Apply(Vec2{r.x, r.y}), Apply(Vec2{r.x + r.w, r.y}), Apply(Vec2{r.x, r.y + r.h}),
                             Apply(Vec2{r.x + r.w, r.y + r.h})};
    return BoundingRect(corners, 4);
}

}  // namespace cv
