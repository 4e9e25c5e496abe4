#pragma once
// The command-line flags of the cat-village binary. The game itself needs none; they are for
// developers, tests and CI (headless runs, screenshots, data validation).
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/scripted_input.h"

namespace cv {

struct AppOptions {
    bool Help = false;
    bool Version = false;
    bool Dev = false;
    bool ValidateData = false;
    bool Headless = false;
    std::optional<std::string> DataDir;
    int WindowWidth = 540;
    int WindowHeight = 960;
    std::optional<int> Frames;   // quit after this many frames
    std::optional<float> Dt;     // fixed frame time in seconds
    std::optional<std::string> Scene;
    std::optional<std::string> Screenshot;  // PNG of the last frame
    int ScreenshotEvery = 0;                // with ScreenshotDir: a PNG every K frames
    std::string ScreenshotDir;
    std::vector<ScriptedGesture> Gestures;  // --tap and --drag, in window pixels
    std::optional<std::string> Script;      // a scenario script to play (it decides when to stop)
    std::optional<std::string> ExportSave;  // write the save to this file and exit
    std::optional<std::string> ImportSave;  // check this file and make it the save, then exit
};

struct AppOptionsResult {
    AppOptions Options;
    std::string Error;  // empty when the flags were good
    bool Ok() const { return Error.empty(); }
};

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args);
AppOptionsResult ParseAppOptions(int argc, const char* const* argv);

// One line naming every flag, printed after an error.
const std::string& UsageLine();
// The text of --help.
std::string HelpText();
// "cat-village 0.1.0".
std::string VersionText();

}  // namespace cv
