#pragma once
// A UI rectangle with round corners, built as a triangle mesh: a fan per corner, two triangles
// across the fan centres and two per side between neighbouring fans. With smoothEdge a ring of
// transparent vertices around each arc fades the curved edge out over about one pixel.
// Radii come as one value for every corner or four in the order right-top, left-top,
// left-bottom, right-bottom; they shrink to fit the rectangle.
#include <array>
#include <vector>

#include "engine/ui/mesh_graphic.h"

namespace cv {

class RoundedRect : public MeshGraphic {
  public:
    static constexpr int RT = 0;
    static constexpr int LT = 1;
    static constexpr int LB = 2;
    static constexpr int RB = 3;
    static constexpr float HalfPi = 1.5707964f;
    static constexpr float QuarterPi = 0.7853982f;
    static constexpr float RadiusMax = 1000.0f;
    static constexpr float RadiusMin = 0.001f;

    void SetRadius(float commonRadius);
    void SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom);
    const std::vector<float>& Radius() const { return radius; }

    bool SmoothEdge() const { return smoothEdge; }
    void SetSmoothEdge(bool value);
    // One radius for all four corners.
    bool IsSameRadius() const;

    // Canvas units per screen pixel, as used by the last mesh build.
    float UnitsPerPixel() const { return unitsPerPixel; }

    // Segments of a corner's arc for a radius at the current units per pixel.
    int RadiusToSegmentsCount(float r) const;
    // The four radii after shrinking them to fit a w x h rectangle (RT, LT, LB, RB).
    std::array<float, 4> FittedRadii(float w, float h) const;

  protected:
    void PopulateMesh(MeshBuilder& mesh) override;
    void LateUpdate(float dt) override;

  private:
    struct Fan {
        int centre = 0;
        int first = 0;  // the arc's first and last vertices
        int last = 0;
    };
    Fan AddCorner(MeshBuilder& mesh, Vec2 corner, Vec2 centre, float r, int k, bool separateRadii) const;
    float CurrentUnitsPerPixel() const;

    bool smoothEdge = true;
    std::vector<float> radius{10.0f};
    float unitsPerPixel = 1.0f;
};

}  // namespace cv
