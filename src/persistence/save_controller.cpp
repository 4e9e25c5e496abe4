#include "persistence/save_controller.h"

#include <cctype>
#include <cmath>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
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

bool& DestroyedFlag() {
    static bool destroyed = false;
    return destroyed;
}

SaveController::Clock& ClockSlot() {
    static SaveController::Clock clock;
    return clock;
}

bool HasText(const std::string& text) {
    for (const char c : text) {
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
    slot.reset(new SaveController(std::move(connector)));
    // Installed before loading, so the load's own callbacks already see this controller's player.
    GameContext::SetPlayerSource([] {
        const auto& current = InstanceSlot();
        return current ? current->Player() : nullptr;
    });
    GameContext::SetClock([] { return GetTimestamp(); });
    slot->Load(userId);
    return slot.get();
}

void SaveController::Destroy() {
    auto& slot = InstanceSlot();
    if (slot) slot->OnDestroy();
    DestroyedFlag() = true;
    slot.reset();
}

void SaveController::ResetInstance() {
    InstanceSlot().reset();
    DestroyedFlag() = false;
}

bool SaveController::IsDestroyed() {
    return DestroyedFlag();
}

std::string SaveController::DefaultUserId() {
    const std::string stored = PrefsStore::Shared().GetString(UserIdKey);
    if (HasText(stored)) return stored;
    const auto dir = DataDirectory();
    if (dir.empty()) return NewUuid();
    return InstallId(dir);
}

std::int64_t SaveController::GetTimestamp() {
    const Clock& clock = ClockSlot();
    return clock ? clock() : DeviceTimestamp();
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
}

void SaveController::OnSaveReceived(std::unique_ptr<cv::Player> received) {
    if (!received) return;
    if (player) replacedPlayers.push_back(std::move(player));
    player = std::move(received);
    isLoaded = true;
}

void SaveController::ReplacePlayer(std::unique_ptr<cv::Player> fresh) {
    if (!fresh) return;
    OnSaveReceived(std::move(fresh));
    repeating = true;
}

void SaveController::Save() {
    if (!player) return;
    if (lastSaveTick >= frame) return;
    lastSaveTick = frame;
    player->LastSaveTimestamp = GetTimestamp();
    lastSaveFailed = !saveConnector->Save(*player);
}

void SaveController::Update(float deltaTime, std::uint64_t frameCount) {
    frame = frameCount;
    if (!repeating || !(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    sinceRepeat += deltaTime;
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
    if (lastSaveFailed)
        Log::Error("The game is closing with its latest progress unsaved (see the error above)");
}

}  // namespace cv
