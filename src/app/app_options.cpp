/*
 * Turns command-line arguments into an AppOptionsResult: the options read so far plus an error
 * text that is empty on success. Parser walks the arguments from left to right, each flag taking
 * its own values, and stops at the first error. Rules that involve several flags wait until every
 * argument is read, so the order of flags doesn't affect them. The rest of the code builds the
 * usage, help and version texts, which are written by hand and must be kept in step with the flags
 * Parser accepts.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/compat/charconv.h"

#ifndef CAT_VILLAGE_VERSION
#error "CAT_VILLAGE_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace cv {
namespace {

// All three limits are inclusive. The window error text repeats 64 and 8192 as plain words, so
// change both together.
constexpr int MaxWindowSide = 8192;
constexpr int MinWindowSide = 64;
constexpr int MaxFrames = 10'000'000;

// Succeeds only if the whole text is one number that fits an int: "12px", " 12" and "+12" all
// fail. A minus sign is accepted, so callers check the range themselves. On failure out may
// already hold a partial result (12 for "12px"), so use it only after true.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = compat::from_chars(text.data(), end, out);
    // NaN makes every ordered comparison false, so it would slip through a range test such as dt
    // <= 0 || dt > 1. Non-finite values are therefore stopped here.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// "X,Y" with non-negative numbers.
bool ParsePoint(std::string_view text, Vec2& point) {
    // Splits at the first comma only; in "1,2,3" the second part is "2,3", which ParseFloat
    // refuses because of the leftover text.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    if (!ParseFloat(text.substr(0, comma), point.x) || !ParseFloat(text.substr(comma + 1), point.y)) return false;
    return point.x >= 0.0f && point.y >= 0.0f;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Keeps a reference to the argument list, so the list must outlive the parser. One object serves
// one Run, since result and index carry the state of that run.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args(args) {}

    AppOptionsResult Run() {
        // Value moves index on to each value it takes, and the loop then steps past it. With
        // --frames 10 --dev, Flag runs at 0, Value moves index to 1, and the next Flag runs at 2.
        for (index = 0; index < args.size() && result.Error.empty(); ++index) Flag(args[index]);
        if (result.Error.empty()) CrossCheck();
        return result;
    }

private:
    void Fail(std::string message) {
        // The first error wins; a later one never replaces it.
        if (result.Error.empty()) result.Error = std::move(message);
    }

    // The value after a flag; fails when the flag is last or followed by another flag.
    bool Value(std::string_view flag, std::string& out) {
        // A single leading dash is let through, so "-5,3@1" reaches the flag's own check and gets
        // a "bad value" message. An empty argument also counts as a value, which is why some flags
        // test for it themselves.
        if (index + 1 >= args.size() || (args[index + 1].size() > 1 && args[index + 1].rfind("--", 0) == 0)) {
            Fail("flag " + std::string(flag) + " needs a value");
            return false;
        }
        out = args[++index];
        return true;
    }

    void Bad(std::string_view flag, std::string_view value, std::string_view expected) {
        Fail("bad value for " + std::string(flag) + ": " + Quote(value) + " (expected " + std::string(expected) +
             ")");
    }

    // Repeating a flag that takes a value overwrites the earlier one, except --tap and --drag,
    // which add a gesture each time.
    void Flag(const std::string& flag) {
        AppOptions& o = result.Options;
        std::string v;
        if (flag == "--help" || flag == "-h") {
            // Only records the request. Parsing goes on, so a bad flag later in the line still
            // gives an error.
            o.Help = true;
        } else if (flag == "--version") {
            o.Version = true;
        } else if (flag == "--dev") {
            o.Dev = true;
        } else if (flag == "--validate-data") {
            o.ValidateData = true;
        } else if (flag == "--headless") {
            o.Headless = true;
        } else if (flag == "--data-dir") {
            if (Value(flag, v)) o.DataDir = v;
        } else if (flag == "--window") {
            if (Value(flag, v)) Window(flag, v);
        } else if (flag == "--frames") {
            int n = 0;
            if (!Value(flag, v)) return;
            if (!ParseInt(v, n) || n < 1 || n > MaxFrames) return Bad(flag, v, "a whole number of frames, at least 1");
            o.Frames = n;
        } else if (flag == "--dt") {
            float dt = 0.0f;
            if (!Value(flag, v)) return;
            if (!ParseFloat(v, dt) || dt <= 0.0f || dt > 1.0f) return Bad(flag, v, "seconds per frame, above 0 and at most 1");
            o.Dt = dt;
        } else if (flag == "--scene") {
            if (Value(flag, v)) o.Scene = v;
        } else if (flag == "--screenshot") {
            if (Value(flag, v)) Png(flag, v, o.Screenshot);
        } else if (flag == "--screenshot-every") {
            int k = 0;
            if (!Value(flag, v)) return;
            if (!ParseInt(v, k) || k < 1) return Bad(flag, v, "a whole number of frames, at least 1");
            // ScreenshotEvery is set only after both values are read, because CrossCheck takes a
            // count above 0 to mean the feature is on.
            if (!Value(flag, o.ScreenshotDir)) return;
            o.ScreenshotEvery = k;
        } else if (flag == "--tap") {
            if (Value(flag, v)) Tap(flag, v);
        } else if (flag == "--drag") {
            if (Value(flag, v)) Drag(flag, v);
        } else if (flag == "--script") {
            if (!Value(flag, v)) return;
            if (v.empty()) return Bad(flag, v, "the path of a scenario script");
            o.Script = v;
        } else if (flag == "--export-save" || flag == "--import-save") {
            if (!Value(flag, v)) return;
            if (v.empty()) return Bad(flag, v, "the path of a save file");
            (flag == "--export-save" ? o.ExportSave : o.ImportSave) = v;
        } else {
            Fail("unknown flag " + Quote(flag));
        }
    }

    void Window(std::string_view flag, std::string_view v) {
        const auto x = v.find('x');
        int w = 0;
        int h = 0;
        if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
            w < MinWindowSide || h < MinWindowSide || w > MaxWindowSide || h > MaxWindowSide) {
            return Bad(flag, v, "WxH in pixels, each side 64 to 8192, e.g. 540x960");
        }
        // Both sides are stored together after every test has passed, so a refused size leaves the
        // earlier width and height untouched.
        result.Options.WindowWidth = w;
        result.Options.WindowHeight = h;
    }

    void Png(std::string_view flag, const std::string& v, std::optional<std::string>& out) {
        // Five characters means at least one before ".png". Testing the size first also keeps
        // size() - 4 from wrapping below zero. The match is case-sensitive, so "a.PNG" is refused.
        if (v.size() < 5 || v.compare(v.size() - 4, 4, ".png") != 0) return Bad(flag, v, "a file name ending in .png");
        out = v;
    }

    // X,Y@FRAME
    void Tap(std::string_view flag, std::string_view v) {
        ScriptedGesture g;
        const auto at = v.find('@');
        if (at == std::string_view::npos || !ParsePoint(v.substr(0, at), g.From) ||
            !ParseInt(v.substr(at + 1), g.Frame) || g.Frame < 1) {
            return Bad(flag, v, "X,Y@FRAME in window pixels, frames from 1, e.g. 270,480@3");
        }
        // Equal end points let CrossCheck test From and To for taps and drags alike.
        g.To = g.From;
        result.Options.Gestures.push_back(g);
    }

    // X1,Y1:X2,Y2@FRAME+FRAMES
    void Drag(std::string_view flag, std::string_view v) {
        ScriptedGesture g;
        g.Type = ScriptedGesture::Kind::Drag;
        const auto colon = v.find(':');
        const auto at = v.find('@');
        // The search starts at the @, so a plus sign inside a coordinate's exponent, as in 1e+2,
        // is not taken for the separator before the frame count.
        const auto plus = v.find('+', at == std::string_view::npos ? 0 : at);
        // The separators are checked before any piece is cut, and colon < at keeps the length at -
        // colon - 1 from wrapping. In 100,800:100,200@5+10 they stand at 7, 15 and 17, giving the
        // two points, frame 5 and 10 frames.
        const bool ok = colon != std::string_view::npos && at != std::string_view::npos && colon < at &&
                        plus != std::string_view::npos && ParsePoint(v.substr(0, colon), g.From) &&
                        ParsePoint(v.substr(colon + 1, at - colon - 1), g.To) &&
                        ParseInt(v.substr(at + 1, plus - at - 1), g.Frame) && ParseInt(v.substr(plus + 1), g.Frames) &&
                        g.Frame >= 1 && g.Frames >= 1;
        if (!ok) return Bad(flag, v, "X1,Y1:X2,Y2@FRAME+FRAMES in window pixels, e.g. 100,800:100,200@5+10");
        result.Options.Gestures.push_back(g);
    }

    void CrossCheck() {
        const AppOptions& o = result.Options;
        if (o.ExportSave && o.ImportSave) return Fail("--export-save and --import-save cannot be used together");
        // A scenario script decides itself when the run ends.
        if (o.Headless && !o.Frames && !o.Script) return Fail("--headless needs --frames N or --script FILE");
        // A script satisfies the other checks for a missing --frames, so gestures need this one of
        // their own.
        if (o.Script && !o.Frames && !o.Gestures.empty()) return Fail("--tap and --drag need --frames N");
        const bool scripted = o.Screenshot || o.ScreenshotEvery > 0 || !o.Gestures.empty() || o.Dt;
        if (scripted && !o.Frames && !o.Script)
            return Fail("--screenshot, --screenshot-every, --tap, --drag and --dt need --frames N");
        for (const ScriptedGesture& g : o.Gestures) {
            const char* name = g.Type == ScriptedGesture::Kind::Tap ? "--tap" : "--drag";
            // A headless window has exactly the pixels asked for, so a point outside it is a typo.
            if (o.Headless) {
                for (Vec2 p : {g.From, g.To}) {
                    // ParsePoint already refused negative coordinates, so only the far sides are
                    // left to test. The size is the final one, even if --window came after the
                    // gesture.
                    if (p.x > static_cast<float>(o.WindowWidth) || p.y > static_cast<float>(o.WindowHeight)) {
                        return Fail(std::string("a scripted ") + name + " at " + Number(p.x) + "," + Number(p.y) +
                                    " lies outside the " + std::to_string(o.WindowWidth) + "x" +
                                    std::to_string(o.WindowHeight) + " window");
                    }
                }
            }
            const int last = g.LastFrame();
            // The checks above let no gesture get here without --frames. A gesture may end exactly
            // on the last frame, but not after it.
            if (o.Frames && last > *o.Frames) {
                return Fail(std::string("a scripted ") + name + " ends at frame " + std::to_string(last) + ", after the last frame (--frames " +
                            std::to_string(*o.Frames) + ")");
            }
        }
    }

    const std::vector<std::string>& args;
    std::size_t index = 0;
    AppOptionsResult result;
};

}  // namespace

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args) { return Parser(args).Run(); }

AppOptionsResult ParseAppOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; with no further arguments the list is empty and the
    // default options come back without an error.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseAppOptions(args);
}

const std::string& UsageLine() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::string usage =
        "usage: cat-village [--help] [--version] [--data-dir DIR] [--window WxH] [--dev] [--validate-data] "
        "[--headless] [--frames N] [--dt S] [--scene NAME] [--screenshot FILE.png] [--screenshot-every K DIR] "
        "[--tap X,Y@FRAME] [--drag X1,Y1:X2,Y2@FRAME+FRAMES] [--script FILE] [--export-save FILE] "
        "[--import-save FILE]";
    return usage;
}

std::string HelpText() {
    return UsageLine() +
           "\n\n"
           "Cat Village, an idle village-building game. Without flags it opens the game window.\n\n"
           "  --help                  show this text and exit\n"
           "  --version               show the version and exit\n"
           "  --data-dir DIR          read the game data from DIR\n"
           "  --window WxH            window size in pixels (default 540x960)\n"
           "  --dev                   developer mode (frame-rate line, cheat overlay)\n"
           "  --validate-data         check every data file, print problems, exit non-zero on any\n"
           "  --headless              run without a visible window (offscreen video, software renderer)\n"
           "  --frames N              quit after N frames\n"
           "  --dt S                  fixed frame time in seconds (headless default 1/60)\n"
           "  --scene NAME            start in this scene (default \"Initial\", or \"engine-demo\")\n"
           "  --screenshot FILE.png   save the last frame as a PNG\n"
           "  --screenshot-every K DIR  save every K-th frame as DIR/frame_NNNNN.png\n"
           "  --tap X,Y@FRAME         tap at window pixel X,Y on frame FRAME (frames count from 1)\n"
           "  --drag X1,Y1:X2,Y2@FRAME+FRAMES  drag from X1,Y1 to X2,Y2 starting on FRAME, over FRAMES frames\n"
           "  --script FILE           play a scenario script (README, \"Scenario scripts\"); exit 0 when every\n"
           "                          line held, 1 naming the first that did not, 2 for a script that does\n"
           "                          not parse; with --headless it needs no --frames\n"
           "  --export-save FILE      write the save (with its format version) to FILE and exit\n"
           "  --import-save FILE      check FILE (it reads, fits the game data, is not from a newer version)\n"
           "                          and make it the save, keeping the current one as a backup; exit 1\n"
           "                          when refused. Run it with the game closed\n";
}

// The macro has no fallback: the #error near the top stops a build that doesn't define it.
std::string VersionText() { return std::string("cat-village ") + CAT_VILLAGE_VERSION; }

}  // namespace cv
