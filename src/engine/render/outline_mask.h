#pragma once
// The rim of outlined text as one coverage mask: the glyphs' coverage stamped at the eight
// offsets (a step left, right, up, down and diagonally) and combined as eight translucent
// copies drawn over each other would combine, so one tinted draw of the mask replaces eight.
#include <cstdint>
#include <vector>

namespace cv {

struct OutlineMask {
    int Width = 0;  // the glyphs' size plus Pad on every side
    int Height = 0;
    int Pad = 0;  // the step rounded up: the mask's (Pad, Pad) pixel lines up with the glyphs' (0, 0)
    std::vector<std::uint8_t> Coverage;  // row by row, Width a row
};

// `coverage` is w x h with `pitch` bytes between rows; `step` is the stamps' distance in the
// glyphs' pixels (a fraction when the glyphs are drawn scaled, so the rim stays whole window
// pixels wide; sampled linearly then); `opacity` (0..1) is each stamp's alpha.
void BuildOutlineMask(const std::uint8_t* coverage, int w, int h, int pitch, float step, float opacity,
                      OutlineMask& out);

}  // namespace cv
