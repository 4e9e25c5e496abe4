#pragma once
// Headless renders of whole scenes for the screenshot checks: a real (offscreen) window and
// renderer, the game's frame hooks, frames stepped through the app, and the frame written to a
// PNG under the build folder (build/<dir>/screenshots/) for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/draw/draw_list.h"
#include "engine/platform/app.h"
#include "engine/render/pixel_image.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "shell/game_hooks.h"
#include "shell/shell_test_support.h"

namespace cv::test {

class SceneShot : public ShellWorld {
  protected:
    void OpenWindow(int width = 540, int height = 960) {
        AppConfig config;
        config.Window.Headless = true;
        config.Window.Width = width;
        config.Window.Height = height;
        config.DataDir = CAT_VILLAGE_SOURCE_DATA_DIR;
        config.FixedDt = 1.0f / 60.0f;
        std::string error;
        ASSERT_TRUE(app.Init(config, &error)) << error;
        GameHooks::Install(app);
    }

    void TearDown() override {
        app.Shutdown();
        ShellWorld::TearDown();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame();
    }

    // Frames in the app's order without drawing them (long waits), then one drawn frame.
    void FastForward(double seconds) {
        const double end = Time::time + seconds;
        while (Time::time < end) {
            Time::BeginFrame(1.0f / 60.0f);
            Scheduler::Main().Update(Time::deltaTime);
            RoutineRunner::Main().Update(Time::deltaTime, Time::unscaledDeltaTime);
            SceneManager::Main().UpdateComponents(Time::deltaTime);
            TweenManager::Main().Update(Time::deltaTime, Time::unscaledDeltaTime);
            app.OnFrame();
            SceneManager::Main().ProcessEndOfFrame();
        }
        app.Frame();
    }

    // Writes the last frame and checks that it is a picture: many colours, none covering almost
    // everything, and no icon drawn as the missing-icon placeholder.
    PixelImage Shoot(const std::string& name, double maxDominantShare = 0.6) {
        const std::filesystem::path dir = std::filesystem::path(CAT_VILLAGE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / (name + ".png")).string();
        std::string error;
        EXPECT_TRUE(app.SaveScreenshot(path, &error)) << error;
        PixelImage image;
        EXPECT_TRUE(LoadPng(path, image, &error)) << error;
        const FrameCheck check = CheckFrameIsPicture(image, 64, maxDominantShare);
        EXPECT_TRUE(check.Ok) << name << ": " << check.Reason;
        EXPECT_EQ(app.GetRenderer().LastStats().Placeholders, 0u)
            << name << ": an icon id is missing from the icon map";
        return image;
    }

    // Whether a text run of the last frame contains the text.
    bool Drew(const std::string& text) const {
        for (const DrawCommand& cmd : app.LastDrawList().Commands) {
            if (const auto* t = std::get_if<DrawTextCmd>(&cmd);
                t != nullptr && t->Text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Share of the pixels in a window rectangle whose colour is near the given one.
    static double ShareNear(const PixelImage& image, int x0, int y0, int x1, int y1, Rgba8 colour,
                            int tolerance) {
        std::size_t near = 0, all = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgba8 p = image.At(x, y);
                ++all;
                if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                    std::abs(p.b - colour.b) <= tolerance) {
                    ++near;
                }
            }
        }
        return all == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(all);
    }

    App app;
};

}  // namespace cv::test
