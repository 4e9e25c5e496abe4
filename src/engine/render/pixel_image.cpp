/*
 * Measures how varied a frame's colours are and turns that into a verdict with a reason. One pass
 * over the pixels counts coarse colours and tracks each channel's range; the check then tests the
 * number of colours before the share of the commonest, and reports the first that fails. Alpha
 * plays no part.
 */
#include "engine/render/pixel_image.h"

#include <algorithm>
#include <unordered_map>

namespace cv {

FrameStats AnalyzeFrame(const PixelImage& image) {
    FrameStats stats;
    if (image.Empty()) return stats;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::uint8_t lo[3] = {255, 255, 255};
    std::uint8_t hi[3] = {0, 0, 0};
    for (const Rgba8& p : image.Pixels) {
        // Packs five bits per channel into one key, so channel values 0 to 7 count as the same
        // shade and slight noise adds few colours.
        const std::uint32_t key = (std::uint32_t(p.r >> 3) << 10) | (std::uint32_t(p.g >> 3) << 5) | (p.b >> 3);
        ++counts[key];
        const std::uint8_t c[3] = {p.r, p.g, p.b};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    std::size_t dominant = 0;
    for (const auto& [key, count] : counts) dominant = std::max(dominant, count);
    stats.DistinctColors = counts.size();
    stats.DominantShare = static_cast<double>(dominant) / static_cast<double>(image.Pixels.size());
    // Taken within each channel, so a flat orange frame scores 0.
    for (int k = 0; k < 3; ++k) stats.MaxChannelSpread = std::max<double>(stats.MaxChannelSpread, hi[k] - lo[k]);
    return stats;
}

FrameCheck CheckFrameIsPicture(const PixelImage& image, std::size_t minColors, double maxDominantShare) {
    if (image.Empty()) return {false, "the image is empty"};
    const FrameStats stats = AnalyzeFrame(image);
    if (stats.DistinctColors < minColors) {
        return {false, "only " + std::to_string(stats.DistinctColors) + " colours (want at least " +
                           std::to_string(minColors) + "): a blank or broken frame"};
    }
    // A share exactly at the limit still passes.
    if (stats.DominantShare > maxDominantShare) {
        return {false, "one colour covers " + std::to_string(static_cast<int>(stats.DominantShare * 100.0 + 0.5)) +
                           "% of the frame: a blank or broken frame"};
    }
    return {true, ""};
}

}  // namespace cv
