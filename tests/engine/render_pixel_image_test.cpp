/*
 * Builds small frames in memory and checks that an empty, an all-black and a nearly one-coloured
 * frame are rejected, the last two with a fitting reason, while a gradient passes. A second test
 * pins the pixel layout and what a read outside the image returns. Frames start as one flat colour
 * and are then edited directly in their pixel array.
 */
#include <gtest/gtest.h>

#include "engine/render/pixel_image.h"

namespace cv {
namespace {

PixelImage Filled(int w, int h, Rgba8 colour) {
    PixelImage image;
    image.Width = w;
    image.Height = h;
    image.Pixels.assign(static_cast<std::size_t>(w) * h, colour);
    return image;
}

TEST(FrameCheckTest, TellsPicturesFromBlankFrames) {
    EXPECT_FALSE(CheckFrameIsPicture(PixelImage{}).Ok);

    const PixelImage black = Filled(64, 64, {0, 0, 0, 255});
    const FrameCheck blank = CheckFrameIsPicture(black);
    EXPECT_FALSE(blank.Ok);
    EXPECT_NE(blank.Reason.find("only 1 colours"), std::string::npos) << blank.Reason;

    // Many colours, but one of them covers nearly all of the frame (a lone label on a clear
    // screen is still a broken frame).
    PixelImage mostlyOne = Filled(100, 100, {10, 200, 30, 255});
    // Gives 40 distinct reds (0 to 234, so no byte wraps), yet 9960 of the 10000 pixels keep the
    // fill colour.
    for (int i = 0; i < 40; ++i) mostlyOne.Pixels[i] = {static_cast<std::uint8_t>(i * 6), 0, 0, 255};
    const FrameCheck dominated = CheckFrameIsPicture(mostlyOne);
    EXPECT_FALSE(dominated.Ok);
    EXPECT_NE(dominated.Reason.find("one colour covers"), std::string::npos) << dominated.Reason;

    PixelImage gradient = Filled(64, 64, {});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Both ramps end at 63 * 4 = 252, which is the expected spread, and each pixel gets
            // its own colour.
            gradient.Pixels[y * 64 + x] = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 255};
        }
    }
    EXPECT_TRUE(CheckFrameIsPicture(gradient).Ok);
    const FrameStats stats = AnalyzeFrame(gradient);
    EXPECT_GT(stats.DistinctColors, 100u);
    EXPECT_NEAR(stats.MaxChannelSpread, 252.0, 1e-9);
}

TEST(FrameCheckTest, AtReadsPixelsRowByRowAndIsSafeOutside) {
    PixelImage image = Filled(3, 2, {});
    image.Pixels[1 * 3 + 2] = {1, 2, 3, 4};
    EXPECT_EQ(image.At(2, 1), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(image.At(3, 0), Rgba8{});
    EXPECT_EQ(image.At(-1, 0), Rgba8{});
}

}  // namespace
}  // namespace cv
