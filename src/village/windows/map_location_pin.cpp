/*
 * Works out which look a map pin has and keeps it in step with the player by polling. Init looks
 * the location up by id, so the id must be set first, and then starts a repeating refresh that
 * sets the marker, the gold line and the look. The repeat is tagged with the pin, so enabling,
 * disabling and destroying it start or cancel the same task. A tap goes to the upcoming callback,
 * to travel, or to a wobble with a hint.
 */
#include "village/windows/map_location_pin.h"

#include <algorithm>

#include "common/format.h"
#include "common/log.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/tools.h"
#include "engine/scene/node.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "localisation/localizator.h"
#include "shell/palette.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/tooltip_view_controller.h"

namespace cv {
namespace {

constexpr Color LockedTitle = Color::Rgb(0x857A70);
constexpr float LockedIconAlpha = 0.45f;

void SetShown(Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

}  // namespace

void MapLocationPin::Init(Player* value, const Balance* data) {
    player = value;
    balance = data;
    info = balance != nullptr ? balance->FindLocation(id) : nullptr;
    // -1 equals neither 0 nor 1, so the first refresh after an Init logs the state once.
    loggedCompleted = -1;
    if (info == nullptr) {
        Scheduler::Main().CancelAll(this);
        SetShown(node(), false);
        return;
    }
    // If this wakes a hidden pin, OnEnable may already start the refresh; StartRefresh below
    // cancels that one, so a single repeat remains.
    SetShown(node(), true);
    if (parts.title != nullptr) {
        parts.title->SetText(Localizator::Get(id));
        if (parts.plate != nullptr) {
            // A name 300 wide gives a plate of 348; one of 100 is raised to 220, and one of 500 is
            // held at 520.
            const float width =
                std::clamp(parts.title->PreferredWidth() + PlatePadding, PlateMinWidth, PlateMaxWidth);
            parts.plate->SetSizeDelta({width, parts.plate->SizeDelta().y});
        }
    }
    StartRefresh();
}

void MapLocationPin::SetUpcoming(bool value, std::function<void()> onTravel) {
    upcoming = value;
    onUpcomingTravel = std::move(onTravel);
    // Before Init the values are only stored, and Init's first refresh applies them.
    if (info != nullptr) ApplyLook(GetState());
}

bool MapLocationPin::IsCurrent() const {
    if (player == nullptr || type == MapPinType::Adventure) return false;
    return id == player->CurrentLocationId;
}

bool MapLocationPin::IsOpen() const {
    if (player == nullptr || info == nullptr) return false;
    if (player->GetLocation(id) != nullptr) return true;
    // The castle opens with a village, before the player has ever walked in.
    return id == Player::CastleId && player->IsCastleOpened;
}

MapLocationPin::State MapLocationPin::GetState() const {
    if (info == nullptr) return State::Hidden;
    // Upcoming is tested first, so the village on offer keeps its ribbon whether or not the player
    // already has a record of it.
    if (upcoming) return State::Upcoming;
    return IsOpen() ? State::Open : State::Locked;
}

// Refreshes at once but repeats only while active; a pin initialised on a closed map gets its
// repeat from OnEnable.
void MapLocationPin::StartRefresh() {
    Scheduler& scheduler = Scheduler::Main();
    scheduler.CancelAll(this);
    UpdatePin();
    if (IsActiveAndEnabled()) scheduler.Repeat(this, RefreshInterval, RefreshInterval, [this] { UpdatePin(); });
}

void MapLocationPin::OnEnable() {
    if (info != nullptr) StartRefresh();
}

void MapLocationPin::OnDisable() { Scheduler::Main().CancelAll(this); }

void MapLocationPin::OnDestroy() { Scheduler::Main().CancelAll(this); }

void MapLocationPin::UpdatePin() {
    if (info == nullptr) return;
    const Location* location = player != nullptr ? player->GetLocation(id) : nullptr;
    const bool completed = location != nullptr && location->IsCompleted;
    if (parts.currentPin != nullptr && player != nullptr) SetShown(parts.currentPin, IsCurrent());
    if (loggedCompleted != static_cast<int>(completed)) {
        Log::Info(Format("{0} -> {1}", id, completed));
        loggedCompleted = static_cast<int>(completed);
    }
    if (parts.perDayValue != nullptr) {
        const float gold = player != nullptr ? Tools::GetGoldPerDay(*player, *info, true)
                                             : static_cast<float>(info->GoldPerDay);
        parts.perDayValue->SetText(NumberFormatter::ToValue(gold) + "/day");
    }
    SetShown(parts.perDayGo, completed);
    ApplyLook(GetState());
}

// Sets each part both ways, because one pin moves between looks as the player advances. Callers
// check info first, so Hidden does not arrive here.
void MapLocationPin::ApplyLook(State state) {
    const bool locked = state == State::Locked;
    SetShown(parts.lockedMark, locked);
    SetShown(parts.upcomingMark, state == State::Upcoming);
    if (parts.face != nullptr) {
        parts.face->SetColor(locked ? palette::Disabled : (state == State::Upcoming ? palette::Honey : openColor));
    }
    if (parts.icon != nullptr) parts.icon->SetAlpha(locked ? LockedIconAlpha : 1.0f);
    if (parts.title != nullptr) parts.title->SetColor(locked ? LockedTitle : palette::Cocoa);
}

void MapLocationPin::OnPointerClick(PointerEventData&) {
    if (info == nullptr || !CanvasGroup::InteractableAt(node())) return;
    if (upcoming) {
        if (onUpcomingTravel) onUpcomingTravel();
        return;
    }
    if (player != nullptr && !IsCurrent() && IsOpen()) {
        player->GoToLocation(id, balance);
        return;
    }
    // Here already, or not reached yet: a wobble says the tap was seen, a hint says why not.
    TweenManager::Main().KillTarget(node(), true);
    DOPunchScale(node(), {0.08f, 0.08f, 0.0f}, 0.3f, 6);
    if (GetState() != State::Locked) return;
    RectTransform* at = parts.hintAnchor != nullptr ? parts.hintAnchor : node()->GetRectTransform();
    TooltipViewController::Show(at, LockedHint(), "lock", HintWidth, HintHeight, HintHideAfter);
}

std::string MapLocationPin::LockedHint() const {
    if (balance == nullptr) return "Not open yet";
    if (id == Player::CastleId) {
        // The castle has no predecessor in the list; it is opened by the first village whose new
        // content names it.
        for (const auto& location : balance->Locations) {
            const std::vector<std::string> names = location->NewContentNames();
            if (std::find(names.begin(), names.end(), std::string(Player::CastleId)) != names.end()) {
                return Format("Opens with {0}", Localizator::Get(location->Id));
            }
        }
        return "Not open yet";
    }
    const auto& locations = balance->Locations;
    // List order is travel order: with villages 1, 2, 3 in the list, a locked village_3 names
    // village_2. The first entry has nothing before it, so it falls through to the general text.
    for (std::size_t i = 1; i < locations.size(); ++i) {
        if (locations[i]->Id == id) return Format("Finish {0} to travel here", Localizator::Get(locations[i - 1]->Id));
    }
    return "Not open yet";
}

}  // namespace cv
