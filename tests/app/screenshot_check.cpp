// screenshot_check FILE.png [WxH]: fails (exit 1) when the PNG cannot be read, has another size
// than asked, or is a blank or single-colour frame. Used by the whole-program tests.
#include <cstdio>
#include <string>

#include "engine/render/pixel_image.h"
#include "engine/render/screenshot.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png [WxH]\n");
        return 2;
    }
    cv::PixelImage image;
    std::string error;
    if (!cv::LoadPng(argv[1], image, &error)) {
        std::fprintf(stderr, "screenshot_check: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) {
        int w = 0;
        int h = 0;
        if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w != image.Width || h != image.Height) {
            std::fprintf(stderr, "screenshot_check: %s is %dx%d, expected %s\n", argv[1], image.Width, image.Height,
                         argv[2]);
            return 1;
        }
    }
    const cv::FrameCheck check = cv::CheckFrameIsPicture(image);
    const cv::FrameStats stats = cv::AnalyzeFrame(image);
    std::printf("%s: %dx%d, %zu colours, most common %.1f%%\n", argv[1], image.Width, image.Height,
                stats.DistinctColors, stats.DominantShare * 100.0);
    if (!check.Ok) {
        std::fprintf(stderr, "screenshot_check: %s: %s\n", argv[1], check.Reason.c_str());
        return 1;
    }
    return 0;
}
