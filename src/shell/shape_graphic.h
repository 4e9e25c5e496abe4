#pragma once
// Plain decorative shapes for the shell's own screens (title art, panels, clouds): a box with
// round corners, an ellipse filling the rectangle, and a vertical two-colour gradient. The
// widget library's RoundedRect is the game's exact rounded rectangle; the shell cannot link the
// widgets, so its screens draw with these.
#include "engine/ui/mesh_graphic.h"

namespace cv {

enum class ShapeKind { Box, Ellipse, VerticalGradient };

class ShapeGraphic : public MeshGraphic {
  public:
    ShapeKind Kind() const { return kind; }
    void SetKind(ShapeKind value) {
        kind = value;
        SetVerticesDirty();
    }
    // Box: corner radius in canvas units (clamped to half the shorter side).
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float value) {
        cornerRadius = value;
        SetVerticesDirty();
    }
    // VerticalGradient: the colours at the top and bottom edges (the graphic's colour tints both).
    void SetGradient(Color top, Color bottom) {
        topColor = top;
        bottomColor = bottom;
        SetVerticesDirty();
    }

    // Whether a local point is inside the drawn shape (rounded corners and ellipses included).
    bool HitTest(Vec2 localPoint) const override;

  protected:
    void PopulateMesh(MeshBuilder& mesh) override;

  private:
    void BuildBox(MeshBuilder& mesh, const Rect& r) const;
    void BuildEllipse(MeshBuilder& mesh, const Rect& r) const;
    void BuildGradient(MeshBuilder& mesh, const Rect& r) const;

    ShapeKind kind = ShapeKind::Box;
    float cornerRadius = 0.0f;
    Color topColor = Color::White();
    Color bottomColor = Color::White();
};

}  // namespace cv
