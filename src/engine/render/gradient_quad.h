#pragma once
// A mesh that is an upright rectangle shaded from its top edge to its bottom edge (the sky of
// the start-up screen) as bands of pixel rows of one colour each. The software renderer
// interpolates vertex colours slowly, pixel by pixel through a scratch surface; rows of one
// colour are plain fills, and neighbouring rows that round to the same colour share a band.
#include <cstdint>
#include <vector>

#include "engine/draw/draw_list.h"

namespace cv {

struct Rgba8Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8Color&) const = default;
};

struct GradientBand {
    int X = 0, Y = 0, W = 0, H = 0;  // pixels; rows Y .. Y + H - 1
    Rgba8Color Fill;
};

// Whether the mesh's triangles (`indices`, already checked to be in range) exactly cover an
// upright rectangle of four vertices whose colours change only from top to bottom. Pixels are
// those whose centre is inside; rows take the colour at their centre. The bands are clipped to
// a target of `width` x `height` pixels and replace what `out` held.
bool VerticalGradientBands(const DrawMeshCmd& mesh, const std::vector<int>& indices, int width, int height,
                           std::vector<GradientBand>& out);

}  // namespace cv
