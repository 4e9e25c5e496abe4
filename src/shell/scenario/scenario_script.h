#pragma once
// A scenario script: one command a line, played against the running game as a player would
// (tap, hold, drag, wait, away, give), with expectations about what should then be on screen
// and in the purse. This file only reads the text (no engine); scenario_runner.h plays it.
//
//   # comments start with '#'; blank lines are ignored
//   tap NAME                    hold NAME SECONDS            drag NAME DX,DY
//   wait SECONDS                away SECONDS                 give KEY AMOUNT
//   expect visible NAME         expect hidden NAME           expect interactable NAME
//   expect disabled NAME        (a shown button that cannot be pressed: greyed out)
//   expect text NAME "part"     expect wallet KEY >= N       expect scene NAME
//   screenshot FILE.png
//
// NAME is a node name or a path of names a/b/c. Words holding spaces go in double quotes
// (\" and \\ inside them stand for a quote and a backslash). DX,DY are reference-canvas pixels
// (the 1080 x 1920 canvas, y down).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cv::scenario {

enum class CommandKind {
    Tap,
    Hold,
    Drag,
    Wait,
    Away,
    Give,
    ExpectVisible,
    ExpectHidden,
    ExpectInteractable,
    ExpectDisabled,
    ExpectText,
    ExpectWallet,
    ExpectScene,
    Screenshot,
};

enum class Comparison { AtLeast, AtMost, Equal };  // >=, <=, ==

struct Command {
    CommandKind Kind = CommandKind::Wait;
    int Line = 0;         // from 1
    std::string Source;   // the line as written, without its outer spaces
    std::string Target;   // node name or path, purse key, scene name or PNG path
    std::string Text;     // expect text: the part of the text to find
    double Seconds = 0;   // hold, wait, away (whole seconds)
    float Dx = 0;         // drag, in reference-canvas pixels, y down
    float Dy = 0;
    double Amount = 0;    // give: the amount; expect wallet: N
    Comparison Compare = Comparison::AtLeast;
};

struct ParseError {
    int Line = 0;
    std::string Source;
    std::string Message;
};

struct Script {
    std::vector<Command> Commands;
    std::vector<ParseError> Errors;  // every bad line, in order
    bool Ok() const { return Errors.empty(); }
};

// The longest a single wait or hold may be: the whole script stops after this much game time.
inline constexpr double MaxScriptSeconds = 600.0;
// The longest absence `away` can stage (a hundred years).
inline constexpr double MaxAwaySeconds = 100.0 * 365.0 * 24.0 * 3600.0;

Script ParseScript(std::string_view text);

// Reads and parses a file. False with the reason when the file cannot be read.
bool LoadScript(const std::filesystem::path& file, Script& script, std::string* error);

// "script FILE:LINE: <line>: <message>", the form of every report about a line.
std::string DescribeLine(std::string_view file, int line, std::string_view source, std::string_view message);

// A command's name as scripts spell it ("tap", "expect text").
std::string_view CommandName(CommandKind kind);

}  // namespace cv::scenario
