#pragma once
// A frame read back from the renderer (or loaded from a PNG): 32-bit pixels, rows top to
// bottom. Tests and the screenshot checker inspect these without a renderer.
#include <cstdint>
#include <string>
#include <vector>

namespace cv {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

struct PixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<Rgba8> Pixels;  // Width * Height, row after row from the top

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    Rgba8 At(int x, int y) const { return Contains(x, y) ? Pixels[static_cast<std::size_t>(y) * Width + x] : Rgba8{}; }
};

// What a frame holds, to tell a real picture from a blank or broken one.
struct FrameStats {
    std::size_t DistinctColors = 0;   // colours after dropping the low 3 bits of each channel
    double DominantShare = 0.0;       // share of the most common of those colours
    double MaxChannelSpread = 0.0;    // largest max-min of a channel over the image, 0..255
};

FrameStats AnalyzeFrame(const PixelImage& image);

// A frame is blank or broken when it is (almost) one colour.
struct FrameCheck {
    bool Ok = false;
    std::string Reason;  // why it failed
};
FrameCheck CheckFrameIsPicture(const PixelImage& image, std::size_t minColors = 16, double maxDominantShare = 0.97);

}  // namespace cv
