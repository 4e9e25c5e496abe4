#pragma once
// A 2D affine transform (rotation, scale, shear, translation) with a separate depth offset.
// Node transforms compose into these; the draw list and the hit tests apply them to points.
#include "engine/math.h"

namespace cv {

struct Affine2 {
    // | A C Tx |
    // | B D Ty |   applied to column vectors (x, y, 1)
    float A = 1.0f, B = 0.0f, C = 0.0f, D = 1.0f, Tx = 0.0f, Ty = 0.0f;
    float Z = 0.0f;       // depth offset, added to a point's z
    float ZScale = 1.0f;  // scale applied to a point's z before the offset

    static Affine2 Identity() { return {}; }
    // Scale first, then rotate (degrees, counter-clockwise with y up), then translate.
    static Affine2 Trs(Vec3 position, float rotationDegrees, Vec3 scale);

    Vec2 Apply(Vec2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
    Vec3 Apply(Vec3 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty, Z + ZScale * p.z}; }
    // Direction (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {A * v.x + C * v.y, B * v.x + D * v.y}; }

    // this * other: other is applied first.
    Affine2 operator*(const Affine2& other) const;
    float Determinant() const { return A * D - B * C; }
    // False (and `out` untouched) when the transform collapses an axis.
    bool Inverse(Affine2& out) const;

    // Length of the transformed unit x and y axes.
    float ScaleX() const;
    float ScaleY() const;
    // Angle of the transformed x axis, degrees counter-clockwise.
    float RotationDegrees() const;
    // The axis-aligned box around the transformed rectangle.
    Rect ApplyBounds(const Rect& r) const;
};

}  // namespace cv
