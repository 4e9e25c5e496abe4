/*
 * Works backwards from each mask pixel: it samples the glyphs at the eight places whose stamps
 * would land there and multiplies together what each lets through. The mask is sized and zeroed
 * before the early return, so an empty or null glyph bitmap still yields a valid, blank mask.
 */
#include "engine/render/outline_mask.h"

#include <algorithm>
#include <cmath>

namespace cv {

void BuildOutlineMask(const std::uint8_t* coverage, int w, int h, int pitch, float step, float opacity,
                      OutlineMask& out) {
    step = std::isfinite(step) ? std::max(step, 0.0f) : 0.0f;
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Rounded up so that a fractional stamp still fits: a step of 1.5 pads by 2, and glyphs 10
    // wide give a mask 14 wide.
    out.Pad = static_cast<int>(std::ceil(step));
    out.Width = w + 2 * out.Pad;
    out.Height = h + 2 * out.Pad;
    out.Coverage.assign(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height), 0);
    if (w == 0 || h == 0 || coverage == nullptr) return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    auto at = [&](int x, int y) -> float {
        // Reads outside the glyphs count as blank, which lets the sampler ask for neighbours past
        // the border.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x)] /
               255.0f;
    };
    // Bilinear between the four glyph pixels around a point (exact on whole pixels).
    auto sample = [&](float x, float y) {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = x - fx, ty = y - fy;
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    };
    static constexpr int Offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            // What shows through all eight stamps, each letting (1 - its alpha) through.
            float through = 1.0f;
            for (const auto& d : Offsets) {
                // The offset is subtracted because a stamp moved right by a step shows here what
                // the glyphs hold one step to the left.
                const float a = sample(static_cast<float>(x - out.Pad) - static_cast<float>(d[0]) * step,
                                       static_cast<float>(y - out.Pad) - static_cast<float>(d[1]) * step);
                // Two full stamps at opacity 0.5 let 0.25 through, which is stored as 191.
                through *= 1.0f - opacity * a;
            }
            out.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width) +
                         static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround((1.0f - through) * 255.0f));
        }
    }
}

}  // namespace cv
