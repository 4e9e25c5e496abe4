#pragma once
// Plays a scenario script against the running game, one step a frame, and says whether every
// line held. Presses go through the real input system in window pixels at the node's press
// point, from the scheduler (right after the frame's own input, before the scenes update), so
// the game sees them as it sees a finger.
//
// Patience: a command that looks for a node waits up to Patience seconds of frames for a
// visible one (a window fading in); expect hidden, interactable, text and scene likewise wait
// for what they expect to come true, and fail with what they last found. expect wallet reads
// the purse at once. Presses also wait, within the same patience, while the scene curtain
// moves. After a press, a give or an away a couple of frames pass before the next command.
//
// The whole script may take TimeLimit seconds of game time; a script still running then fails
// on the line it is at.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "shell/scenario/scenario_script.h"

namespace cv {

class Node;

namespace scenario {

// Whether the node's button can be pressed; none when the node has no button this probe knows.
using InteractableProbe = std::function<std::optional<bool>(const Node& node)>;
// Writes the last rendered frame as a PNG; false with the reason.
using ScreenshotWriter = std::function<bool(const std::string& path, std::string* error)>;

struct RunnerSettings {
    std::string FileName;          // as reports name the script
    double Patience = 2.0;         // seconds a command waits for what it looks for
    double TimeLimit = MaxScriptSeconds;
    double ReturnLimit = 30.0;     // seconds `away` waits for the game scene to be back
    double DragSeconds = 0.3;
    int SettleFrames = 2;          // frames after a press, give or away
    ScreenshotWriter Screenshot;   // none: `screenshot` fails
    std::function<void()> RequestDraw;  // asks for the next frame to be drawn (runs that draw on demand)
    // Asked in order; the first answer counts. The runner knows the shell's own button; the
    // app adds the game's.
    std::vector<InteractableProbe> Probes;
};

class ScenarioRunner {
  public:
    ScenarioRunner(Script script, RunnerSettings settings);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Steps once a frame from the main scheduler from the next frame on.
    void Start();
    // One frame's work (Start makes the scheduler call it).
    void Step();

    // Raised once when the last line held or a line failed.
    std::function<void()> OnFinished;

    bool Finished() const { return finished; }
    bool Passed() const { return finished && failure.empty(); }
    // "script FILE:LINE: <line>: <what was found instead>"; empty unless a line failed.
    const std::string& Failure() const { return failure; }
    // 0 when every line held, 1 when one failed (or the run stopped before the script ended).
    int ExitCode() const { return Passed() ? 0 : 1; }
    // The game stopped before the script ended (window closed, frame limit): the line it was
    // at fails with this reason.
    void Abort(const std::string& reason);
    // Commands that held so far.
    int Held() const { return static_cast<int>(index); }
    int CommandCount() const { return static_cast<int>(script.Commands.size()); }

  private:
    enum class Outcome { Done, Pending, Failed };
    struct Progress;

    Outcome Run(const Command& c);
    Outcome Press(const Command& c);
    Outcome Wait(const Command& c);
    Outcome Away(const Command& c);
    Outcome Give(const Command& c);
    Outcome ExpectVisible(const Command& c);
    Outcome ExpectHidden(const Command& c);
    Outcome ExpectInteractable(const Command& c);
    Outcome ExpectDisabled(const Command& c);
    Outcome ExpectText(const Command& c);
    Outcome ExpectWallet(const Command& c);
    Outcome ExpectScene(const Command& c);
    Outcome Screenshot(const Command& c);

    // Still within patience: Pending, keeping the reason for the report; otherwise Failed.
    Outcome NotYet(std::string found);
    Outcome Fail(std::string found);
    // The first visible node the command names, or null (having called NotYet).
    Node* Find(const Command& c);
    std::optional<bool> Interactable(const Node& node) const;
    void Finish(std::string failureText);
    double Since(double start) const { return clock - start; }

    Script script;
    RunnerSettings settings;
    std::size_t index = 0;
    std::unique_ptr<Progress> progress;
    double clock = 0.0;  // game seconds the runner has seen
    int settle = 0;
    bool started = false;
    bool finished = false;
    std::string failure;
};

}  // namespace scenario
}  // namespace cv
