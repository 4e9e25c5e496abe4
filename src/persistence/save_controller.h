#pragma once
// Owns the one Player of the run: loads it when created, hands it to everyone, writes it back
// every 30 s, when the application loses focus, is paused or quits, and whenever another part
// asks (at most once per frame). Also the game clock every saved time stamp uses.
//
// Frame-driven: the app loop calls Update(deltaTime, frameCount) once per frame, before the
// scenes update, and forwards the application's focus and pause notices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/adopt_player.h"
#include "persistence/save_connector.h"

namespace cv {

class Player;

class SaveController {
  public:
    static constexpr double SavePeriod = 30.0;  // seconds between the repeating saves
    static constexpr const char* UserIdKey = "player_guid";

    using Clock = std::function<std::int64_t()>;

    // The controller, created on first use with the local connector on the shared preferences.
    // None once the controller has been destroyed (the application is quitting).
    static SaveController* Instance();
    // Creates the controller with the given connector (tests, another connector). Replaces
    // nothing: when a controller exists it is returned as it is. None after Destroy().
    static SaveController* CreateInstance(std::unique_ptr<SaveConnector> connector,
                                          const std::string& userId);
    // The application quits: a last save, and from now on Instance() gives none.
    static void Destroy();
    // Forgets the controller without saving and allows a new one (tests).
    static void ResetInstance();
    static bool IsDestroyed();

    // The user id the controller is created with: the preference "player_guid" when it holds
    // text other than white space, otherwise this install's id.
    static std::string DefaultUserId();

    // Whole seconds from 1970-01-01 00:00 to the local date and time (see game_clock.h), but
    // never earlier than the latest stamp the game has written or loaded: while the device clock
    // is behind that stamp (set back), the game clock goes on from it with the frames played. So
    // a clock set back and restored never pays for an absence that did not happen.
    static std::int64_t GetTimestamp();
    // Replaces the clock (tests); an empty function gives back the device clock.
    static void SetClock(Clock clock);

    ~SaveController();
    SaveController(const SaveController&) = delete;
    SaveController& operator=(const SaveController&) = delete;

    bool IsLoaded() const { return isLoaded; }
    cv::Player* Player() const { return player.get(); }
    SaveConnector& Connector() const { return *saveConnector; }

    // Saves now, unless there is no player or a save already ran in this frame (or the first
    // frame has not begun).
    void Save();
    // The latest save that ran could not be stored (the reason is in the log and in Problem()).
    bool LastSaveFailed() const { return lastSaveFailed; }
    // Why the load or the latest save failed, as the connector knows it.
    std::optional<SaveProblem> Problem() const { return saveConnector->Problem(); }

    void Update(float deltaTime, std::uint64_t frameCount);
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    void OnDisable();

    // A player handed over by the connector after the first: taken into the running Player object
    // only when it was saved later than the running one (an upload's echo, or an older or blank
    // copy, never overwrites what was played since). The old villages and timers stay alive.
    // Takes a new player in place of the loaded one (the stored data was wiped on purpose, so the
    // next save must not write the old player back). The periodic save runs from then on.
    void ReplacePlayer(std::unique_ptr<cv::Player> fresh);

  private:
    explicit SaveController(std::unique_ptr<SaveConnector> connector);
    void Load(const std::string& userId);
    void OnSaveReceived(std::unique_ptr<cv::Player> received);
    void OnDestroy();
    static void RaiseStampMark(std::int64_t stamp);
    static void AdvanceStampMark(double seconds);

    std::unique_ptr<SaveConnector> saveConnector;
    std::unique_ptr<cv::Player> player;
    // A player replaced by a fresh one (a reset) stays alive until the end of the run: other
    // parts may still hold it. So do the records a newer copy took the place of.
    std::vector<std::unique_ptr<cv::Player>> replacedPlayers;
    PlayerLeftovers leftovers;
    bool isLoaded = false;
    bool repeating = false;
    double sinceRepeat = 0.0;
    std::uint64_t frame = 0;
    std::uint64_t lastSaveTick = 0;
    bool lastSaveFailed = false;
};

}  // namespace cv
