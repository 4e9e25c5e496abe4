#pragma once
// The pacing chart: cumulative active play at the end of each village level as bars coloured
// per village, and below them the longest wait with nothing to do per level against the aim,
// with axes, labels and a legend; drawn into a pixel buffer and saved as PNG.
#include <string>

#include "engine/render/pixel_image.h"
#include "pacing_log.h"

namespace cv::playthrough {

// A small raster canvas with the few drawing operations the chart needs.
class Canvas {
  public:
    Canvas(int width, int height, Rgba8 background);

    void FillRect(int x, int y, int width, int height, Rgba8 colour);
    void Line(int x0, int y0, int x1, int y1, Rgba8 colour, int thickness = 1);
    void DashedHorizontal(int x0, int x1, int y, Rgba8 colour);
    // Text with its top-left corner at (x, y), each font pixel scale x scale.
    void Text(int x, int y, const std::string& text, Rgba8 colour, int scale);
    // The same turned a quarter to the left (reading upwards), its bottom-left corner at (x, y).
    void TextUp(int x, int y, const std::string& text, Rgba8 colour, int scale);
    void Diamond(int cx, int cy, int radius, Rgba8 colour);

    const PixelImage& Image() const { return image; }

  private:
    void Put(int x, int y, Rgba8 colour);
    PixelImage image;
};

// Draws the chart of a playthrough.
PixelImage DrawPacingChart(const PlaythroughResult& result, double earlyWaitAimSeconds, unsigned long long seed);

// Draws and saves it; false with a reason when the file cannot be written.
bool SavePacingChart(const PlaythroughResult& result, double earlyWaitAimSeconds, unsigned long long seed,
                     const std::string& path, std::string* error);

}  // namespace cv::playthrough
