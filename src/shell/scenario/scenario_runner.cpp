/*
 * Runs a parsed script as a state machine driven by the scheduler. Each Step advances the clock,
 * then spends the frame on settling or on one call to the current command through Run. A command
 * answers Done, Pending or Failed, and keeps what it needs between frames in Progress, which is
 * created on its first call and dropped when it ends. Find, NotYet and Fail leave their
 * explanation in progress->found, which Step puts in the failure report. Every ending goes through
 * Finish, which releases the scheduler, any held press and the scene subscription before raising
 * OnFinished.
 */
#include "shell/scenario/scenario_runner.h"

#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/event.h"
#include "common/log.h"
#include "economy/player.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "persistence/save_controller.h"
#include "shell/dev_actions.h"
#include "shell/game_hooks.h"
#include "shell/game_save_controller.h"
#include "shell/scenario/node_finder.h"
#include "shell/scene_switcher.h"
#include "shell/scene_switcher_view.h"
#include "shell/shell_button.h"

namespace cv::scenario {
namespace {

// The script presses as the first finger on the screen would.
constexpr int ScriptPointer = 0;
// Frame sums in float arithmetic fall a hair short of a whole number of seconds.
constexpr double TimeTolerance = 1e-6;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Whole numbers print without decimals and others with up to four: 3.00001 gives "3", and 2.5 is
// first written "2.5000", then trimmed to "2.5".
std::string Amount(double v) {
    char text[48];
    if (std::fabs(v - std::round(v)) < 1e-4 && std::fabs(v) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", std::round(v));
        return text;
    }
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    // The zero trimming stops at the decimal point at the latest, so zeros of the whole part
    // survive.
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Pixel(Vec2 p) { return Amount(std::round(p.x)) + "," + Amount(std::round(p.y)); }

// Amounts are floats: a purse filled in tenths is still "== 3".
bool Holds(double value, Comparison compare, double n) {
    // The tolerance is 0.0001 up to an amount of 1 and grows with it beyond that: for n = 3 it is
    // 0.0003, so 2.9998 passes as at least 3; for n = 5000 it is 0.5.
    const double tolerance = 1e-4 * std::max(1.0, std::fabs(n));
    switch (compare) {
        case Comparison::AtLeast: return value >= n - tolerance;
        case Comparison::AtMost: return value <= n + tolerance;
        case Comparison::Equal: return std::fabs(value - n) <= tolerance;
    }
    return false;
}

const char* Symbol(Comparison compare) {
    switch (compare) {
        case Comparison::AtLeast: return ">=";
        case Comparison::AtMost: return "<=";
        case Comparison::Equal: return "==";
    }
    return "?";
}

// Only a player the game's start-up loaded: asking SaveController::Instance() alone would make
// a controller (and a fresh player) in a scene that never started the game.
Player* RunningPlayer() {
    if (!GameSaveControllerStarted()) return nullptr;
    SaveController* save = SaveController::Instance();
    return save != nullptr ? save->Player() : nullptr;
}

bool CurtainMoving() {
    const SceneSwitcherView* curtain = SceneSwitcher::View();
    return curtain != nullptr && curtain->IsAnimating();
}

std::string ActiveSceneName() {
    const Scene* scene = SceneManager::Main().ActiveScene();
    return scene != nullptr ? scene->Name() : std::string();
}

// Reference-canvas pixels to window pixels, as a screen-space canvas scales them.
float CanvasScale() {
    const Vec2 reference = Canvas::DefaultReferenceResolution;
    // The smaller ratio wins: a window twice the reference width but of the same height gives a
    // scale of 1.
    return std::min(Screen::width / reference.x, Screen::height / reference.y);
}

// None means the node has no ShellButton and the next probe may answer; false is a real answer, a
// button that cannot be pressed now.
std::optional<bool> ShellButtonProbe(const Node& node) {
    const ShellButton* button = node.GetComponent<ShellButton>();
    if (button == nullptr) return std::nullopt;
    return button->Interactable() && button->Enabled() && CanvasGroup::InteractableAt(&node);
}

// These commands act on the game, which may need frames to respond. The others let the next
// command run on the very next step.
bool SettlesAfter(CommandKind kind) {
    switch (kind) {
        case CommandKind::Tap:
        case CommandKind::Hold:
        case CommandKind::Drag:
        case CommandKind::Give:
        case CommandKind::Away: return true;
        default: return false;
    }
}

}  // namespace

// State of the one command in progress. A fresh one starts each command at phase 0; the two shared
// pointers are also held by the callback that Away subscribes.
struct ScenarioRunner::Progress {
    double start = 0.0;  // runner clock when the command began
    int phase = 0;
    std::string found;   // what the last look found, for the report
    Vec2 from;           // press point, window pixels
    Vec2 delta;          // drag, window pixels
    double pressedAt = 0.0;
    double phaseStart = 0.0;
    std::shared_ptr<bool> restarted;
    std::shared_ptr<Event<Scene&>::Handle> loadHandle;

    ~Progress() {
        // A handle of 0 means nothing is subscribed. If the run ends in the middle of an away,
        // this keeps a later scene load from moving the game clock.
        if (loadHandle && *loadHandle != 0) SceneManager::Main().OnSceneLoaded.Unsubscribe(*loadHandle);
    }
};

ScenarioRunner::ScenarioRunner(Script given, RunnerSettings givenSettings)
    : script(std::move(given)), settings(std::move(givenSettings)) {
    // Added last, so the probes passed in the settings are asked before the shell's own.
    settings.Probes.push_back(&ShellButtonProbe);
}

ScenarioRunner::~ScenarioRunner() {
    // The repeating callback holds a raw this, so it must not outlive the runner.
    Scheduler::Main().CancelAll(this);
}

void ScenarioRunner::Start() {
    // Nothing resets started, so a runner plays its script once.
    if (started) return;
    started = true;
    Scheduler::Main().Repeat(this, 0.0f, 0.0f, [this] { Step(); });
}

void ScenarioRunner::Step() {
    if (finished) return;
    clock += Time::unscaledDeltaTime;
    const std::size_t count = script.Commands.size();
    // Checked before settling, so settle frames count towards the limit. Once all commands have
    // held there is no line left to blame, and the limit no longer applies.
    if (index < count && clock > settings.TimeLimit) {
        const Command& c = script.Commands[index];
        Finish(DescribeLine(settings.FileName, c.Line, c.Source,
                            "the script ran past its limit of " + Amount(settings.TimeLimit) + " s of game time"));
        return;
    }
    // With SettleFrames at 2, a tap that ends in frame 10 leaves frames 11 and 12 to the game, and
    // the next command begins in frame 13.
    if (settle > 0) {
        --settle;
        return;
    }
    // Reached by an empty script, or after the last command's settle frames have run out.
    if (index >= count) {
        Finish({});
        return;
    }
    const Command& c = script.Commands[index];
    if (!progress) {
        progress = std::make_unique<Progress>();
        progress->start = clock;
        Log::Info("script " + settings.FileName + ":" + std::to_string(c.Line) + ": " + c.Source);
    }
    switch (Run(c)) {
        // Progress is kept, so the next frame calls the same command again where it left off.
        case Outcome::Pending: return;
        case Outcome::Failed: Finish(DescribeLine(settings.FileName, c.Line, c.Source, progress->found)); return;
        case Outcome::Done: break;
    }
    progress.reset();
    ++index;
    settle = SettlesAfter(c.Kind) ? settings.SettleFrames : 0;
    // With no settle frames due, the run ends in the same frame as its last command.
    if (index >= count && settle == 0) Finish({});
}

void ScenarioRunner::Abort(const std::string& reason) {
    if (finished) return;
    // All commands have held and at most settle frames remained, so stopping here still counts as
    // a pass.
    if (index >= script.Commands.size()) {
        Finish({});
        return;
    }
    const Command& c = script.Commands[index];
    Finish(DescribeLine(settings.FileName, c.Line, c.Source, reason));
}

void ScenarioRunner::Finish(std::string failureText) {
    // The result is stored and the cleanup done before OnFinished is raised, so a listener that
    // reads Passed or Failure gets the final answer.
    finished = true;
    failure = std::move(failureText);
    progress.reset();
    Scheduler::Main().CancelAll(this);
    // A press the script began is not left hanging over the rest of the run.
    if (InputSystem::Main().IsPointerDown(ScriptPointer)) InputSystem::Main().CancelAll();
    if (OnFinished) OnFinished();
}

// Patience runs from the command's first frame, whatever it was waiting for in between. Each call
// replaces the reason, so a failure reports the latest look and not the first.
ScenarioRunner::Outcome ScenarioRunner::NotYet(std::string found) {
    progress->found = std::move(found);
    return Since(progress->start) + TimeTolerance >= settings.Patience ? Outcome::Failed : Outcome::Pending;
}

ScenarioRunner::Outcome ScenarioRunner::Fail(std::string found) {
    progress->found = std::move(found);
    return Outcome::Failed;
}

// The outcome of NotYet is dropped here, so on null the caller must return NotYet itself, passing
// on the reason already stored in progress->found.
Node* ScenarioRunner::Find(const Command& c) {
    const SceneManager& scenes = SceneManager::Main();
    Node* node = FindVisible(scenes, c.Target);
    if (node == nullptr) NotYet(DescribeNoVisibleMatch(scenes, c.Target));
    return node;
}

// The first probe with an answer decides, even if that answer is false.
std::optional<bool> ScenarioRunner::Interactable(const Node& node) const {
    for (const InteractableProbe& probe : settings.Probes) {
        if (std::optional<bool> answer = probe(node)) return answer;
    }
    return std::nullopt;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const Command& c) {
    switch (c.Kind) {
        case CommandKind::Tap:
        case CommandKind::Hold:
        case CommandKind::Drag: return Press(c);
        case CommandKind::Wait: return Wait(c);
        case CommandKind::Away: return Away(c);
        case CommandKind::Give: return Give(c);
        case CommandKind::ExpectVisible: return ExpectVisible(c);
        case CommandKind::ExpectHidden: return ExpectHidden(c);
        case CommandKind::ExpectInteractable: return ExpectInteractable(c);
        case CommandKind::ExpectDisabled: return ExpectDisabled(c);
        case CommandKind::ExpectText: return ExpectText(c);
        case CommandKind::ExpectWallet: return ExpectWallet(c);
        case CommandKind::ExpectScene: return ExpectScene(c);
        case CommandKind::Screenshot: return Screenshot(c);
    }
    return Fail("unknown command");
}

// Phase 0 looks for the node and puts the finger down; later frames move or release it. Even a tap
// therefore takes two frames, down in one and up in the next. Patience covers only phase 0, since
// nothing after the press calls NotYet.
ScenarioRunner::Outcome ScenarioRunner::Press(const Command& c) {
    Progress& p = *progress;
    InputSystem& input = InputSystem::Main();
    if (p.phase == 0) {
        if (CurtainMoving()) return NotYet("the scene curtain is still moving");
        Node* node = Find(c);
        if (node == nullptr) return NotYet(p.found);
        // Layouts settle when a frame is drawn, and runs that draw on demand skip most frames:
        // settle them here so the finger lands where the player would see the button.
        LayoutRebuilder::RebuildAll(SceneManager::Main());
        std::string why;
        const std::optional<Vec2> at = PressPoint(*node, &why);
        if (!at) return NotYet(why);
        // Only the centre has to be inside the window; a node partly off screen can still be
        // pressed.
        if (at->x < 0.0f || at->y < 0.0f || at->x > Screen::width || at->y > Screen::height) {
            return NotYet(node->Path() + " is off screen: its centre is at window pixel " + Pixel(*at) + " of " +
                          Amount(Screen::width) + "x" + Amount(Screen::height));
        }
        // The point is fixed here, so a node that moves during the press does not pull the finger
        // along.
        p.from = *at;
        // Script distances are in reference-canvas pixels: at a scale of 0.5, a drag of 200 moves
        // the finger 100 window pixels.
        p.delta = Vec2{c.Dx, c.Dy} * CanvasScale();
        p.pressedAt = clock;
        p.phase = 1;
        input.PointerDown(ScriptPointer, p.from);
        return Outcome::Pending;
    }
    switch (c.Kind) {
        case CommandKind::Tap:
            input.PointerUp(ScriptPointer, p.from);
            return Outcome::Done;
        case CommandKind::Hold:
            // Counted from the press and not from the start of the command, so time spent waiting
            // for the node does not shorten the hold.
            if (Since(p.pressedAt) + TimeTolerance < c.Seconds) return Outcome::Pending;
            input.PointerUp(ScriptPointer, p.from);
            return Outcome::Done;
        default: break;
    }
    // A drag: even steps over DragSeconds, then the release on the frame after the last move.
    if (p.phase == 1) {
        // With DragSeconds at 0.3 and frames of 0.1 s, the finger is moved to a third, two thirds
        // and all of the way, then released one frame later. A duration of 0 goes straight to the
        // end and avoids the division.
        const double fraction =
            settings.DragSeconds > 0.0 ? std::min(1.0, Since(p.pressedAt) / settings.DragSeconds) : 1.0;
        input.PointerMove(ScriptPointer, p.from + p.delta * static_cast<float>(fraction));
        if (fraction + TimeTolerance >= 1.0) p.phase = 2;
        return Outcome::Pending;
    }
    // Released at the exact end point, whatever rounding the last fraction had.
    input.PointerUp(ScriptPointer, p.from + p.delta);
    return Outcome::Done;
}

ScenarioRunner::Outcome ScenarioRunner::Wait(const Command& c) {
    // A wait of 0 seconds is done on its first call.
    return Since(progress->start) + TimeTolerance >= c.Seconds ? Outcome::Done : Outcome::Pending;
}

// Plays leaving the game and coming back later: phase 0 saves, phase 1 reloads the start-up scene
// with a callback that moves the clock, and phase 2 waits for the game to leave that scene again.
// Its failures go through Fail, so Patience plays no part; ReturnLimit bounds the last phase.
ScenarioRunner::Outcome ScenarioRunner::Away(const Command& c) {
    Progress& p = *progress;
    SceneManager& scenes = SceneManager::Main();
    const std::string startScene = scenes.NameOf(0);
    switch (p.phase) {
        case 0:
            if (!dev::SaveNow()) return Fail("the game could not be saved first (no player is loaded, or the save failed)");
            // The screen goes on the next frame: it saves its own leave time as it goes, and a
            // second save in the frame of ours would be skipped.
            p.phase = 1;
            return Outcome::Pending;
        case 1: {
            if (startScene.empty()) return Fail("there is no start-up scene to start again from");
            p.restarted = std::make_shared<bool>(false);
            // Subscribe returns the handle only after the callback has been built, so the callback
            // holds a pointer to it and reads the value when it runs.
            p.loadHandle = std::make_shared<Event<Scene&>::Handle>(0);
            // Fractions of a second are dropped: 90.5 becomes 90.
            const auto seconds = static_cast<std::int64_t>(c.Seconds);
            // The clock moves once the old screen is gone (its leave time is the old clock's) and
            // before the start-up's first frame reads it.
            *p.loadHandle = scenes.OnSceneLoaded.Subscribe(
                [restarted = p.restarted, handle = p.loadHandle, seconds](Scene& scene) {
                    // Loads of other scenes leave the subscription in place.
                    if (scene.BuildIndex() != 0) return;
                    // Once only: a later load of the start-up scene must not advance the clock
                    // again. Zeroing the handle then tells Progress there is nothing left to
                    // unsubscribe.
                    SceneManager::Main().OnSceneLoaded.Unsubscribe(*handle);
                    *handle = 0;
                    *restarted = true;
                    dev::AdvanceGameClock(seconds);
                    // Coming back to the game: the timers catch up with the time away.
                    GameHooks::Focus(true);
                });
            if (!scenes.LoadScene(0)) return Fail("the start-up scene " + Quote(startScene) + " could not be loaded");
            p.phase = 2;
            p.phaseStart = clock;
            return Outcome::Pending;
        }
        default: break;
    }
    const std::string active = ActiveSceneName();
    // All three are needed. Without the restarted flag, the scene being left would itself pass as
    // the game being back, since it is normally not the start-up scene; without the curtain check,
    // the next command could begin in mid-transition.
    if (*p.restarted && active != startScene && !CurtainMoving()) return Outcome::Done;
    // Timed from the reload request, so the saving frame is not counted.
    if (Since(p.phaseStart) <= settings.ReturnLimit) return Outcome::Pending;
    if (!*p.restarted) return Fail("the start-up scene " + Quote(startScene) + " did not load");
    return Fail("the game did not come back within " + Amount(settings.ReturnLimit) + " s: the active scene is " +
                Quote(active));
}

// Does not wait for a player to appear: with none loaded, the line fails at once.
ScenarioRunner::Outcome ScenarioRunner::Give(const Command& c) {
    Player* player = RunningPlayer();
    if (player == nullptr) return Fail("no player is loaded (the game loads one when it starts from \"Initial\")");
    if (!dev::AddResource(*player, c.Target, static_cast<float>(c.Amount))) {
        return Fail(Quote(c.Target) + " goes to a village's purse, and the player has entered no village");
    }
    return Outcome::Done;
}

ScenarioRunner::Outcome ScenarioRunner::ExpectVisible(const Command& c) {
    return Find(c) != nullptr ? Outcome::Done : NotYet(progress->found);
}

// A name that matches no node at all also counts as hidden. Find is not used because it would
// record a failure for the very result wanted here.
ScenarioRunner::Outcome ScenarioRunner::ExpectHidden(const Command& c) {
    const Node* node = FindVisible(SceneManager::Main(), c.Target);
    if (node == nullptr) return Outcome::Done;
    return NotYet(Quote(c.Target) + " is visible: " + node->Path());
}

ScenarioRunner::Outcome ScenarioRunner::ExpectInteractable(const Command& c) {
    const Node* node = Find(c);
    if (node == nullptr) return NotYet(progress->found);
    const std::optional<bool> answer = Interactable(*node);
    // No answer differs from a negative one: a node without a known button fails here and in
    // ExpectDisabled alike.
    if (!answer) return NotYet(Quote(c.Target) + " has no button: " + node->Path());
    if (!*answer) return NotYet(Quote(c.Target) + " is not interactable");
    return Outcome::Done;
}

ScenarioRunner::Outcome ScenarioRunner::ExpectDisabled(const Command& c) {
    const Node* node = Find(c);
    if (node == nullptr) return NotYet(progress->found);
    const std::optional<bool> answer = Interactable(*node);
    if (!answer) return NotYet(Quote(c.Target) + " has no button: " + node->Path());
    if (*answer) return NotYet(Quote(c.Target) + " is interactable");
    return Outcome::Done;
}

// Reads the first Text on the node or below it. The expected words may be any part of the raw or
// the plain text, so "1" also matches "10"; the report quotes the plain form.
ScenarioRunner::Outcome ScenarioRunner::ExpectText(const Command& c) {
    const Node* node = Find(c);
    if (node == nullptr) return NotYet(progress->found);
    const Text* text = node->GetComponentInChildren<Text>();
    if (text == nullptr) return NotYet(Quote(c.Target) + " has no text: " + node->Path());
    const std::string plain = text->PlainText();
    if (text->GetText().find(c.Text) != std::string::npos || plain.find(c.Text) != std::string::npos)
        return Outcome::Done;
    return NotYet(Quote(c.Target) + " shows " + Quote(plain));
}

ScenarioRunner::Outcome ScenarioRunner::ExpectWallet(const Command& c) {
    const Player* player = RunningPlayer();
    if (player == nullptr) return Fail("no player is loaded (the game loads one when it starts from \"Initial\")");
    const double value = player->Wallet.Get(c.Target);
    if (Holds(value, c.Compare, c.Amount)) return Outcome::Done;
    // For a target "gold" holding 2.5 against at least 3, this reads: gold is 2.5, not >= 3.
    return Fail(c.Target + " is " + Amount(value) + ", not " + Symbol(c.Compare) + " " + Amount(c.Amount));
}

ScenarioRunner::Outcome ScenarioRunner::ExpectScene(const Command& c) {
    const std::string active = ActiveSceneName();
    if (active == c.Target) return Outcome::Done;
    return NotYet(active.empty() ? std::string("no scene is active") : "the active scene is " + Quote(active));
}

// The first call only asks for a frame and the second writes it, so a run without a writer fails
// on the second.
ScenarioRunner::Outcome ScenarioRunner::Screenshot(const Command& c) {
    Progress& p = *progress;
    // The picture is of the frame rendered after the command began.
    if (p.phase == 0) {
        p.phase = 1;
        if (settings.RequestDraw) settings.RequestDraw();
        return Outcome::Pending;
    }
    if (!settings.Screenshot) return Fail("this run draws no frames to take a screenshot of");
    const std::filesystem::path path(c.Target);
    std::error_code ec;
    // A bare file name has no parent and skips this, leaving ec clear. A folder that already
    // exists is not an error either.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return Fail("cannot create the folder " + path.parent_path().string() + ": " + ec.message());
    std::string error;
    if (!settings.Screenshot(c.Target, &error)) return Fail(error.empty() ? "the screenshot was not written" : error);
    Log::Info("script: screenshot written to " + c.Target);
    return Outcome::Done;
}

}  // namespace cv::scenario
