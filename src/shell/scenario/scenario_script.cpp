/*
 * Turns script text into commands and a list of the lines that could not be understood.
 * ParseScript cuts the text at newlines, SplitWords breaks a line into words, and LineParser
 * checks those words and fills one Command. A line then lands in Commands or in Errors, or is
 * dropped when it holds no words. A bad line does not stop the parse, so one pass reports them
 * all. Errors travel as strings, and among the parser's checks an empty string means success.
 */
#include "shell/scenario/scenario_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "common/compat/charconv.h"

namespace cv::scenario {
namespace {

struct Word {
    std::string Text;
    // Kept because the quotes are gone from Text; Run needs it to refuse a quoted first word.
    bool Quoted = false;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Also drops carriage returns, so a file with CRLF line ends gives the same words and the same
// Source as one with plain newlines.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// %g keeps six significant digits and drops trailing zeros, so 600.0 reads as 600 in a message.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Splits a line into words. A '#' that starts a word outside quotes starts a comment, so a '#'
// inside a name or a quoted text stays part of it.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i]) || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            word.Quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.Text += line[i++];
                } else {
                    word.Text += c;
                }
            }
            if (!closed) {
                error = "the quoted text has no closing \"";
                return false;
            }
            // Without this, "ab"cd would pass as two words, ab and cd.
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '\r') {
                error = "a closing \" must be followed by a space";
                return false;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i]) && line[i] != '\r') {
                if (line[i] == '"') {
                    error = "a \" inside a word (quote the whole word)";
                    return false;
                }
                word.Text += line[i++];
            }
        }
        // A pair of quotes with nothing between them still counts as a word, with an empty Text.
        // That is why the names, keys and texts are tested for being empty later on.
        words.push_back(std::move(word));
    }
    return true;
}

// The whole text must be a number: 5s fails because ptr stops before the s. The isfinite test
// turns away inf and nan. Callers must not use out after false, since it may have been written by
// then.
bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = compat::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// The forms as the error messages show them.
constexpr std::string_view TapForm = "tap NAME";
constexpr std::string_view HoldForm = "hold NAME SECONDS";
constexpr std::string_view DragForm = "drag NAME DX,DY";
constexpr std::string_view WaitForm = "wait SECONDS";
constexpr std::string_view AwayForm = "away SECONDS";
constexpr std::string_view GiveForm = "give KEY AMOUNT";
constexpr std::string_view ScreenshotForm = "screenshot FILE.png";
constexpr std::string_view Expectations = "visible, hidden, interactable, disabled, text, wallet or scene";

// Checks the words of one line and writes what they say into the Command it was given. It holds
// references to both, so they must outlive it, and Run needs at least one word because it reads
// w[0] straight away. Fields are filled while the checks go on, so after an error the Command may
// be half filled; ParseScript then discards it.
class LineParser {
  public:
    LineParser(const std::vector<Word>& words, Command& command) : w(words), c(command) {}

    // Empty when the line is good.
    std::string Run() {
        const std::string& head = w[0].Text;
        if (w[0].Quoted) return "a line starts with a command, not a quoted text";
        if (head == "tap") return Pointer(CommandKind::Tap, TapForm, 2);
        if (head == "hold") return Pointer(CommandKind::Hold, HoldForm, 3);
        if (head == "drag") return Pointer(CommandKind::Drag, DragForm, 3);
        if (head == "wait") {
            c.Kind = CommandKind::Wait;
            if (w.size() != 2) return Expected(WaitForm);
            return Duration(w[1], "wait");
        }
        if (head == "away") {
            c.Kind = CommandKind::Away;
            if (w.size() != 2) return Expected(AwayForm);
            return Absence(w[1]);
        }
        if (head == "give") {
            c.Kind = CommandKind::Give;
            if (w.size() != 3) return Expected(GiveForm);
            if (std::string e = Key(w[1]); !e.empty()) return e;
            // Negative and fractional amounts pass too; the only demand is a finite number.
            if (!ParseNumber(w[2].Text, c.Amount)) return Quote(w[2].Text) + " is not an amount";
            return {};
        }
        if (head == "screenshot") {
            c.Kind = CommandKind::Screenshot;
            if (w.size() != 2) return Expected(ScreenshotForm);
            const std::string& file = w[1].Text;
            // Five characters are ".png" and at least one before it. The size test comes first
            // because size() - 4 would wrap round on a shorter name. The comparison minds case, so
            // shot.PNG is refused.
            if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
                return Quote(file) + " is not a file name ending in .png";
            c.Target = file;
            return {};
        }
        if (head == "expect") return Expect();
        return "unknown command " + Quote(head) + " (tap, hold, drag, wait, away, give, expect or screenshot)";
    }

  private:
    static std::string Expected(std::string_view form) { return "expected " + Quote(form); }

    // count includes the command word, so hold NAME SECONDS is 3. It is checked before w[1] and
    // w[2] are read, which makes those reads valid.
    std::string Pointer(CommandKind kind, std::string_view form, std::size_t count) {
        c.Kind = kind;
        if (w.size() != count) return Expected(form);
        if (std::string e = NodeName(w[1]); !e.empty()) return e;
        if (kind == CommandKind::Hold) return Duration(w[2], "hold");
        if (kind == CommandKind::Drag) return Offset(w[2]);
        return {};
    }

    std::string Expect() {
        if (w.size() < 2) return std::string("expect what? (") + std::string(Expectations) + ")";
        const std::string& what = w[1].Text;
        // Serves the expectations that take a node name and nothing else.
        auto node = [&](CommandKind kind, std::string_view form) -> std::string {
            c.Kind = kind;
            if (w.size() != 3) return Expected(form);
            return NodeName(w[2]);
        };
        if (what == "visible") return node(CommandKind::ExpectVisible, "expect visible NAME");
        if (what == "hidden") return node(CommandKind::ExpectHidden, "expect hidden NAME");
        if (what == "interactable") return node(CommandKind::ExpectInteractable, "expect interactable NAME");
        if (what == "disabled") return node(CommandKind::ExpectDisabled, "expect disabled NAME");
        if (what == "scene") {
            c.Kind = CommandKind::ExpectScene;
            if (w.size() != 3) return Expected("expect scene NAME");
            if (w[2].Text.empty()) return "the scene name is empty";
            c.Target = w[2].Text;
            return {};
        }
        if (what == "text") {
            c.Kind = CommandKind::ExpectText;
            constexpr std::string_view form = "expect text NAME \"part of its text\"";
            // Too many words usually means a text with spaces and no quotes: expect text Title
            // Well done has five words. Only that case gets the hint about quotes.
            if (w.size() > 4) return Expected(form) + " (put the text in double quotes)";
            if (w.size() != 4) return Expected(form);
            if (std::string e = NodeName(w[2]); !e.empty()) return e;
            // An empty text is part of every text, so finding it would prove nothing.
            if (w[3].Text.empty()) return "the text to find is empty";
            c.Text = w[3].Text;
            return {};
        }
        if (what == "wallet") {
            c.Kind = CommandKind::ExpectWallet;
            // The comparison must be a word of its own: expect wallet KEY>=5 has three words and
            // fails here.
            if (w.size() != 5) return Expected("expect wallet KEY >= N") + " (or <=, ==)";
            if (std::string e = Key(w[2]); !e.empty()) return e;
            const std::string& op = w[3].Text;
            if (op == ">=") {
                c.Compare = Comparison::AtLeast;
            } else if (op == "<=") {
                c.Compare = Comparison::AtMost;
            } else if (op == "==") {
                c.Compare = Comparison::Equal;
            } else {
                return Quote(op) + " is not a comparison (>=, <= or ==)";
            }
            if (!ParseNumber(w[4].Text, c.Amount)) return Quote(w[4].Text) + " is not a number";
            return {};
        }
        return "unknown expectation " + Quote(what) + " (" + std::string(Expectations) + ")";
    }

    std::string NodeName(const Word& word) {
        const std::string& name = word.Text;
        // Each name between slashes must have at least one character, so /a, a/ and a//b are
        // refused. The empty test has to come first, since front() and back() need a character to
        // read.
        bool ok = !name.empty() && name.front() != '/' && name.back() != '/' &&
                  name.find("//") == std::string::npos;
        if (!ok) return Quote(name) + " is not a node name or a path of names a/b/c";
        c.Target = name;
        return {};
    }

    std::string Key(const Word& word) {
        if (word.Text.empty()) return "the purse key is empty";
        c.Target = word.Text;
        return {};
    }

    // Zero is refused here, while exactly MaxScriptSeconds is still accepted. what only names the
    // command in the message, as in "a hold of 601 s".
    std::string Duration(const Word& word, std::string_view what) {
        if (!ParseNumber(word.Text, c.Seconds) || c.Seconds <= 0.0)
            return Quote(word.Text) + " is not a number of seconds above 0";
        if (c.Seconds > MaxScriptSeconds)
            return std::string("a ") + std::string(what) + " of " + Number(c.Seconds) +
                   " s is longer than a whole script may run (" + Number(MaxScriptSeconds) + " s)";
        return {};
    }

    // Unlike Duration this accepts 0. Comparing with the floor lets 3600 and 3600.0 through and
    // stops 1.5. The result of the parse is tested first, so Seconds is not judged when the word
    // was no number.
    std::string Absence(const Word& word) {
        const bool number = ParseNumber(word.Text, c.Seconds);
        if (!number || c.Seconds < 0.0 || std::floor(c.Seconds) != c.Seconds)
            return Quote(word.Text) + " is not a whole number of seconds, 0 or more";
        if (c.Seconds > MaxAwaySeconds) return "an absence of " + word.Text + " s is more than a hundred years";
        return {};
    }

    // Splits at the first comma, and both sides must be whole numbers in the sense of
    // ParseNumber's full match: 0,-300 gives Dx 0 and Dy -300, 1,2,3 fails because 2,3 is left for
    // the second part, and ,5 fails on its empty first part.
    std::string Offset(const Word& word) {
        const std::string& text = word.Text;
        const auto comma = text.find(',');
        double dx = 0.0;
        double dy = 0.0;
        if (comma == std::string::npos || !ParseNumber(std::string_view(text).substr(0, comma), dx) ||
            !ParseNumber(std::string_view(text).substr(comma + 1), dy)) {
            return Quote(text) + " is not DX,DY in reference-canvas pixels (e.g. 0,-300)";
        }
        // One of the two may be zero, for a straight drag; only both together are refused.
        if (dx == 0.0 && dy == 0.0) return "a drag of 0,0 moves nowhere";
        c.Dx = static_cast<float>(dx);
        c.Dy = static_cast<float>(dy);
        return {};
    }

    const std::vector<Word>& w;
    Command& c;
};

}  // namespace

Script ParseScript(std::string_view text) {
    Script script;
    // A byte-order mark some editors write is not part of the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    // Setting start to end + 1 ends the loop after the last line, with or without a final newline.
    // For "tap A\nwait 1", 12 characters long, start goes 0, 6, 13 and stops. A final newline adds
    // one empty line, which yields no words and is skipped.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before the line can be skipped, so blank lines and comments keep their place in
        // the numbering and the reports match what an editor shows.
        ++number;

        std::vector<Word> words;
        std::string error;
        if (!SplitWords(line, words, error)) {
            script.Errors.push_back({number, std::string(line), std::move(error)});
            continue;
        }
        if (words.empty()) continue;
        Command command;
        command.Line = number;
        command.Source = std::string(line);
        error = LineParser(words, command).Run();
        if (error.empty()) {
            script.Commands.push_back(std::move(command));
        } else {
            script.Errors.push_back({number, std::string(line), std::move(error)});
        }
    }
    return script;
}

// True means the file was read, not that its lines were good; script.Ok() tells that. On failure
// script keeps what it held before, and error may be null when the reason is not wanted.
bool LoadScript(const std::filesystem::path& file, Script& script, std::string* error) {
    std::error_code ec;
    // This form reports trouble through ec instead of throwing. A status that could not be
    // determined counts as not existing below.
    const auto status = std::filesystem::status(file, ec);
    std::string problem;
    if (!std::filesystem::exists(status)) {
        problem = "there is no such file";
    } else if (std::filesystem::is_directory(status)) {
        // Some platforms let a folder be opened as a stream, so it is told apart before any
        // reading.
        problem = "it is a folder";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        // Copying an empty file sets the fail state on text, not on in, so an empty file still
        // returns true and gives a script with no commands.
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            problem = "it cannot be read";
        } else {
            script = ParseScript(text.str());
            return true;
        }
    }
    if (error) *error = "cannot read the script " + file.string() + ": " + problem;
    return false;
}

// For example: script demo.txt:3: hold Play 0: "0" is not a number of seconds above 0.
std::string DescribeLine(std::string_view file, int line, std::string_view source, std::string_view message) {
    return "script " + std::string(file) + ":" + std::to_string(line) + ": " + std::string(source) + ": " +
           std::string(message);
}

// There is no default case, so a compiler that checks switches over enums can point out a new kind
// without a name here. The "?" is left for a value outside the enum.
std::string_view CommandName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Tap: return "tap";
        case CommandKind::Hold: return "hold";
        case CommandKind::Drag: return "drag";
        case CommandKind::Wait: return "wait";
        case CommandKind::Away: return "away";
        case CommandKind::Give: return "give";
        case CommandKind::ExpectVisible: return "expect visible";
        case CommandKind::ExpectHidden: return "expect hidden";
        case CommandKind::ExpectInteractable: return "expect interactable";
        case CommandKind::ExpectDisabled: return "expect disabled";
        case CommandKind::ExpectText: return "expect text";
        case CommandKind::ExpectWallet: return "expect wallet";
        case CommandKind::ExpectScene: return "expect scene";
        case CommandKind::Screenshot: return "screenshot";
    }
    return "?";
}

}  // namespace cv::scenario
