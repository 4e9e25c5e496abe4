#pragma once
// Advances every timer of the player each frame, catches them up with the time the game was
// away, and runs the game data's completion callbacks (refill a shovel or a pick, end the boost).
// One controller lives for the whole run. The player and the game clock are the save
// controller's; this library cannot see it and reaches both through GameContext.
#include <cstdint>

#include "economy/game_data.h"
#include "economy/timer.h"

namespace cv {

class Player;

class TimerController {
public:
    // The registered controller, or nullptr before Create (and after ResetInstance).
    static TimerController* Instance();
    // Makes and registers the controller, binds the player's timers to the game data, creates
    // the missing AutoCreate ones and catches up with the time since the last save (without a
    // player yet, that start-up waits for the first frame or focus notice that has one). When a
    // controller exists already it is returned unchanged and the balance is ignored: there is
    // one controller per run.
    static TimerController* Create(const Balance& balance);
    // Destroys the registered controller (quitting, tests).
    static void ResetInstance();

    TimerController(const TimerController&) = delete;
    TimerController& operator=(const TimerController&) = delete;

    // The frame step: every timer advances by deltaTime.
    void Update(float deltaTime);
    // Regaining focus catches up with the time the game was away; losing it does nothing here.
    void OnApplicationFocus(bool hasFocus);
    // The player's records were replaced in place (a newer copy was taken): bind its timers and
    // catch up from its own last save at the next frame, as for a player loaded at start.
    void Rebind() { startedFor = nullptr; }

private:
    explicit TimerController(const Balance& balance);

    void Start();
    bool EnsureStarted();
    void CalculateOfflineTimers();
    void Tick(float time, bool checkOfflineTime);
    void OnTimerCompleted(Timer& savedTimer);

    const Balance* balance = nullptr;
    // Game-clock second up to which time has been credited to the timers, by a catch-up or by
    // the frames since. A catch-up credits only what lies beyond it, so a start followed by a
    // focus gain (or a window that lost focus while frames kept running) never counts the same
    // time twice. Frames add their own length rather than reading the whole-second clock, so
    // frame time is not counted again by rounding. It never moves back with the clock.
    double creditedUntil = 0.0;
    // The player the timers were last bound for. Another one (a save handed over during the
    // run, a fresh start after a broken save) is bound anew: its AutoCreate timers made, its own
    // closed-game time caught up.
    const Player* startedFor = nullptr;
};

}  // namespace cv
