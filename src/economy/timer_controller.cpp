#include "economy/timer_controller.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <memory>

#include "economy/game_context.h"
#include "economy/player.h"
#include "economy/tools.h"

namespace cv {

namespace {
std::unique_ptr<TimerController>& Registered() {
    static std::unique_ptr<TimerController> instance;
    return instance;
}
}  // namespace

TimerController* TimerController::Instance() { return Registered().get(); }

TimerController* TimerController::Create(const Balance& balance) {
    auto& instance = Registered();
    if (instance) return instance.get();
    instance.reset(new TimerController(balance));
    instance->Start();
    return instance.get();
}

void TimerController::ResetInstance() { Registered().reset(); }

TimerController::TimerController(const Balance& balance) : balance(&balance) {}

void TimerController::Start() {
    Player* player = GameContext::CurrentPlayer();
    if (!player) return;  // tried again on the next frame or focus notice
    startedFor = player;
    for (const auto& info : balance->Timers) {
        if (!info) continue;
        if (Timer* timer = player->GetTimer(info->Id, false)) {
            timer->Info = info;
        } else if (info->AutoCreate) {
            auto created = std::make_unique<Timer>();
            created->Id = info->Id;
            created->Info = info;
            player->Timers.push_back(std::move(created));
        }
    }
    // Time before the last save was credited by the run that wrote it. A player never saved
    // with a time stamp has nothing to catch up: its time starts now.
    const std::int64_t lastSave = player->LastSaveTimestamp;
    creditedUntil = static_cast<double>(lastSave > 0 ? lastSave : GameContext::GetTimestamp());
    CalculateOfflineTimers();
}

bool TimerController::EnsureStarted() {
    const Player* player = GameContext::CurrentPlayer();
    if (player != nullptr && player == startedFor) return true;
    Start();
    return startedFor != nullptr && startedFor == GameContext::CurrentPlayer();
}

void TimerController::Update(float deltaTime) {
    if (!EnsureStarted() || !GameContext::CurrentPlayer()) return;
    if (deltaTime > 0.0f && std::isfinite(deltaTime)) creditedUntil += deltaTime;
    Tick(deltaTime, false);
}

void TimerController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    if (startedFor == nullptr || startedFor != GameContext::CurrentPlayer()) {
        Start();  // its catch-up is this notice's
        return;
    }
    CalculateOfflineTimers();
}

void TimerController::CalculateOfflineTimers() {
    Player* player = GameContext::CurrentPlayer();
    if (!player || player->LastSaveTimestamp <= 0) return;
    const double now = static_cast<double>(GameContext::GetTimestamp());
    const double credit = now - creditedUntil;
    // A clock set back credits nothing and leaves the mark where it was.
    if (credit > 0.0) creditedUntil = now;
    Tick(credit > 0.0 ? static_cast<float>(credit) : 0.0f, true);
}

void TimerController::Tick(float time, bool checkOfflineTime) {
    Player* player = GameContext::CurrentPlayer();
    if (!player) return;
    bool anyMarked = false;
    // By index and by pointer: a callback appending a timer must not invalidate the walk.
    for (std::size_t i = 0; i < player->Timers.size(); ++i) {
        Timer* timer = player->Timers[i].get();
        if (!timer) {
            anyMarked = true;
            continue;
        }
        if (!timer->Info) {
            // Made during play: bound now, it advances from the next tick. Unknown ids stay as they are.
            timer->Info = balance->FindTimer(timer->Id);
            continue;
        }
        const std::shared_ptr<const TimerInfo> record = timer->Info;  // held while callbacks run
        const TimerInfo& info = *record;
        const float duration = Tools::GetDuration(*player, *timer, true);
        // A run of no length would never let the catch-up loop move on.
        if (!(duration > 0.0f)) continue;

        if (timer->Time >= duration) {
            // A multiplier or new data shortened the run below the time already elapsed: it
            // still ends properly (so the boost takes its multiplier away), but only once.
            OnTimerCompleted(*timer);
            if (!info.IsRepeating) {
                anyMarked = true;
                continue;
            }
            timer->Time -= duration;
            if (timer->Time >= duration) timer->Time = 0.0f;
        }

        float credit = time;
        if (checkOfflineTime && info.MaxOfflineTime > 0.0f && info.MaxOfflineTime < time) credit = info.MaxOfflineTime;
        if (!(credit > 0.0f)) continue;

        // A step never exceeds one run, so a long catch-up completes once per elapsed run, in order.
        float step = std::min(credit, duration);
        do {
            timer->Time += step;
            const float left = credit - step;
            // A step too small to change the credit ends it instead of looping for ever.
            credit = left < credit ? left : 0.0f;
            step = std::min(step, credit);
            if (timer->Time >= duration) {
                OnTimerCompleted(*timer);
                if (!info.IsRepeating) {
                    anyMarked = true;
                    break;
                }
                timer->Time -= duration;
            }
        } while (credit > 0.0f);
    }

    if (!anyMarked) return;
    auto& timers = player->Timers;
    for (std::size_t i = timers.size(); i-- > 0;) {
        if (!timers[i] || Tools::IsTimerCompleted(*player, *timers[i], true)) {
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void TimerController::OnTimerCompleted(Timer& savedTimer) {
    // The game data's record decides, not the copy a loaded save carries.
    if (const auto record = balance->FindTimer(savedTimer.Id)) Balance::RunTimerCallback(*record, &savedTimer);
}

}  // namespace cv
