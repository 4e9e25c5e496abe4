/*
 * Holds the one running player from load to quit, decides when it is written, and keeps a game
 * clock that does not fall behind stamps already seen. CreateInstance first wires the player
 * source and clock into GameContext, then loads; the connector answers through OnSaveReceived, at
 * once or later. Update records the frame number that Save compares with its last run, so saves
 * only go through once frames are counted. The instance slot, destroyed flag, clock and stamp mark
 * are shared by the whole process, while the player and save state belong to the controller.
 */
#include "persistence/save_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "persistence/data_directory.h"
#include "persistence/game_clock.h"
#include "persistence/install_id.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

std::unique_ptr<SaveController>& InstanceSlot() {
    static std::unique_ptr<SaveController> instance;
    return instance;
}

// Keeps a late Instance() call during shutdown from building a second controller and loading
// again.
bool& DestroyedFlag() {
    static bool destroyed = false;
    return destroyed;
}

SaveController::Clock& ClockSlot() {
    static SaveController::Clock clock;
    return clock;
}

// The game clock's floor, in seconds: the latest stamp written or loaded, carried on by frame time
// while the device clock is behind it.
double stampMark = 0.0;

// An empty std::function tests false, so the device clock is read until SetClock gives another.
std::int64_t ClockNow() {
    const SaveController::Clock& clock = ClockSlot();
    return clock ? clock() : DeviceTimestamp();
}

bool HasText(const std::string& text) {
    for (const char c : text) {
        // std::isspace is undefined for negative values, which bytes above 127 are where char is
        // signed; hence the cast.
        if (!std::isspace(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace

SaveController* SaveController::Instance() {
    if (auto& slot = InstanceSlot(); slot || DestroyedFlag()) return slot.get();
    return CreateInstance(std::make_unique<PrefsSaveConnector>(PrefsStore::Shared()), DefaultUserId());
}

SaveController* SaveController::CreateInstance(std::unique_ptr<SaveConnector> connector,
                                               const std::string& userId) {
    auto& slot = InstanceSlot();
    if (slot || DestroyedFlag()) return slot.get();
    // The constructor is private, so make_unique cannot reach it. The slot is filled before Load
    // because the connector may deliver a player inside Init.
    slot.reset(new SaveController(std::move(connector)));
    // Installed before loading, so the load's own callbacks already see this controller's player.
    GameContext::SetPlayerSource([] {
        // Looks the slot up on each call instead of capturing a pointer, so it gives null after
        // Destroy or ResetInstance rather than a dangling controller.
        const auto& current = InstanceSlot();
        return current ? current->Player() : nullptr;
    });
    GameContext::SetClock([] { return GetTimestamp(); });
    slot->Load(userId);
    return slot.get();
}

void SaveController::Destroy() {
    auto& slot = InstanceSlot();
    // The last save runs while the slot is still filled; the flag is set before the reset, so
    // nothing called during destruction can create a new controller.
    if (slot) slot->OnDestroy();
    DestroyedFlag() = true;
    slot.reset();
}

void SaveController::ResetInstance() {
    InstanceSlot().reset();
    DestroyedFlag() = false;
    stampMark = 0.0;
}

bool SaveController::IsDestroyed() {
    return DestroyedFlag();
}

std::string SaveController::DefaultUserId() {
    const std::string stored = PrefsStore::Shared().GetString(UserIdKey);
    if (HasText(stored)) return stored;
    const auto dir = DataDirectory();
    // With no data folder to tie an id to, a fresh one is made on each call.
    if (dir.empty()) return NewUuid();
    return InstallId(dir);
}

std::int64_t SaveController::GetTimestamp() {
    return std::max(ClockNow(), static_cast<std::int64_t>(std::floor(stampMark)));
}

void SaveController::RaiseStampMark(std::int64_t stamp) {
    stampMark = std::max(stampMark, static_cast<double>(stamp));
}

// While the device clock is behind the mark, only frame time moves it: mark 1000, device 400 and a
// 0.5 s frame give 1000.5. Once the device reaches the mark, it is followed again.
void SaveController::AdvanceStampMark(double seconds) {
    const auto device = static_cast<double>(ClockNow());
    if (device >= stampMark) {
        stampMark = device;
    } else if (seconds > 0.0 && std::isfinite(seconds)) {
        stampMark += seconds;
    }
}

void SaveController::SetClock(Clock clock) {
    ClockSlot() = std::move(clock);
}

SaveController::SaveController(std::unique_ptr<SaveConnector> connector)
    : saveConnector(std::move(connector)) {}

SaveController::~SaveController() = default;

void SaveController::Load(const std::string& userId) {
    const bool ready = saveConnector->Init(
        userId, [this](std::unique_ptr<cv::Player> received) { OnSaveReceived(std::move(received)); });
    // An unreadable save gets no repeating save, so nothing ever writes over it.
    repeating = ready;
    // A connector can be ready and still report a problem; that counts as a failed save until a
    // Save succeeds.
    lastSaveFailed = ready && saveConnector->Problem().has_value();
}

void SaveController::OnSaveReceived(std::unique_ptr<cv::Player> received) {
    if (!received) return;
    // Raised even for a copy that is refused below, since its stamps have been seen all the same.
    RaiseStampMark(LatestPastStamp(*received));
    if (!player) {
        player = std::move(received);
        isLoaded = true;
        return;
    }
    // Equal stamps are refused too, so the echo of our own save changes nothing.
    if (received->LastSaveTimestamp <= player->LastSaveTimestamp) {
        Log::Info("SaveController: a copy of the player saved at " + std::to_string(received->LastSaveTimestamp) +
                  " was not taken; the running one was saved at " + std::to_string(player->LastSaveTimestamp));
        return;
    }
    Log::Info("SaveController: took a copy of the player saved later (" + std::to_string(received->LastSaveTimestamp) +
              ") than the running one (" + std::to_string(player->LastSaveTimestamp) + ")");
    // The contents move into the existing object, so pointers handed out by Player() stay valid.
    AdoptPlayer(*player, std::move(*received), leftovers);
    // Its timers are bound to the game data and caught up as a loaded player's are.
    if (TimerController* timers = TimerController::Instance()) timers->Rebind();
    // The village screen rebuilds itself on this notice, onto the new records.
    player->OnLocationChanged();
}

void SaveController::ReplacePlayer(std::unique_ptr<cv::Player> fresh) {
    if (!fresh) return;
    // Parked instead of deleted, because other parts may still hold the old pointer.
    if (player) replacedPlayers.push_back(std::move(player));
    player = std::move(fresh);
    isLoaded = true;
    repeating = true;
}

void SaveController::Save() {
    if (!player) return;
    // Both counters start at 0, so nothing is saved before the first counted frame. In frame 7 a
    // second call finds 7 >= 7 and returns.
    if (lastSaveTick >= frame) return;
    // Marked before the write, so a failed save is not tried again in the same frame.
    lastSaveTick = frame;
    player->LastSaveTimestamp = GetTimestamp();
    lastSaveFailed = !saveConnector->Save(*player);
}

void SaveController::Update(float deltaTime, std::uint64_t frameCount) {
    frame = frameCount;
    AdvanceStampMark(deltaTime);
    // The negated comparison also turns away NaN, which would otherwise stick in sinceRepeat for
    // good. Frame number and clock have already advanced, even with repeating off.
    if (!repeating || !(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    sinceRepeat += deltaTime;
    // With 29 s waiting, a 95 s stall makes 124: one save runs and 4 s carry over to the next
    // period.
    if (sinceRepeat < SavePeriod) return;
    // A long stall owes several repeats, but one save per frame covers them all.
    sinceRepeat = std::fmod(sinceRepeat, SavePeriod);
    Save();
}

void SaveController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

void SaveController::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveController::OnDisable() {
    Save();
}

void SaveController::OnDestroy() {
    Save();
    // When this frame had already saved, the call above did nothing and the flag still tells how
    // that earlier save went.
    if (lastSaveFailed)
        Log::Error("The game is closing with its latest progress unsaved (see the error above)");
}

}  // namespace cv
