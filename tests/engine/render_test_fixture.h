/*
 * Gives each test its own window, fonts, renderer and empty temporary folder. The renderer is
 * built from the other three and the icon map, so it is made last and released first. A test can
 * write images, fill a list that starts from black, draw it and get the pixels back, then count
 * those in a region that match a condition.
 */
#pragma once
// A headless window with the renderer on it, for tests that draw a list and read the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/log.h"
#include "engine/assets/icon_map.h"
#include "engine/draw/draw_list.h"
#include "engine/platform/window.h"
#include "engine/render/font_library.h"
#include "engine/render/pixel_image.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "platform_temp_folder.h"

namespace cv::testing_support {

class RenderTest : public ::testing::Test {
protected:
    static constexpr int Width = 200;
    static constexpr int Height = 160;

    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        folder = TestFolder("cv_render_");
        // Clears what an interrupted run may have left behind, so old images cannot affect this
        // one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "images");
        WindowConfig config;
        config.Headless = true;
        config.Width = Width;
        config.Height = Height;
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs and then finds the
        // pointers empty, which reset accepts.
        ASSERT_TRUE(window.Open(config, &error)) << error;
        fonts = std::make_unique<FontLibrary>();
        renderer = std::make_unique<Renderer>(window.SdlRenderer(), *fonts, icons, folder);
    }

    void TearDown() override {
        renderer.reset();
        fonts.reset();
        window.Close();
        std::filesystem::remove_all(folder);
    }

    // A PNG under the test folder's images/, w x h, coloured by column: left half `left`,
    // right half `right`.
    std::string WriteImage(const std::string& name, int w, int h, Rgba8 left, Rgba8 right) {
        PixelImage image;
        image.Width = w;
        image.Height = h;
        for (int y = 0; y < h; ++y) {
            // Pixels are appended row by row, the order At reads them in. For an odd width the
            // right half is wider: 5 columns split into 2 and 3.
            for (int x = 0; x < w; ++x) image.Pixels.push_back(x < w / 2 ? left : right);
        }
        const std::string relative = "images/" + name;
        std::string error;
        EXPECT_TRUE(SavePng(image, (folder / relative).string(), &error)) << error;
        return relative;
    }

    static DrawList BlackList() {
        DrawList list;
        list.ClearColor = Color{0, 0, 0, 1};
        list.ScreenSize = {static_cast<float>(Width), static_cast<float>(Height)};
        return list;
    }

    // A failed read is recorded as a test failure, but the test carries on with whatever the image
    // holds.
    PixelImage Draw(const DrawList& list) {
        renderer->Render(list);
        PixelImage image;
        std::string error;
        EXPECT_TRUE(ReadPixels(window.SdlRenderer(), image, &error)) << error;
        return image;
    }

    // Pixels inside the box (clamped to the image) for which `pred` holds.
    template <typename Pred>
    static int Count(const PixelImage& image, int x0, int y0, int x1, int y1, Pred pred) {
        // x1 and y1 are excluded, and a box wholly outside the image counts 0.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(image.Height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(image.Width, x1); ++x) n += pred(image.At(x, y)) ? 1 : 0;
        }
        return n;
    }
    // Allows slight deviations from pure black and ignores alpha.
    static bool IsBlack(Rgba8 p) { return p.r < 8 && p.g < 8 && p.b < 8; }

    std::filesystem::path folder;
    Window window;
    IconMap icons;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace cv::testing_support
