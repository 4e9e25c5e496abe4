/*
 * Finds a player's villages, timers and quests by id and moves the player between villages. The
 * moves set CurrentLocationId and raise OnLocationChanged; CurrentLocation looks that id up in
 * Locations on each call. A move creates no Location, so CurrentLocation gives nullptr until one
 * with the new id is in the list.
 */
#include "economy/player.h"

namespace cv {

namespace {
bool IsCastle(const Location& location) { return location.Id == Player::CastleId; }
}  // namespace

Location* Player::CurrentLocation() {
    // A blank id is replaced for good by that of the first entry, without raising
    // OnLocationChanged.
    if (IsBlank(CurrentLocationId)) {
        if (Locations.empty() || !Locations.front()) return nullptr;
        CurrentLocationId = Locations.front()->Id;
    }
    return GetLocation(CurrentLocationId);
}

bool Player::CurrentLocationIsCastle() const { return CurrentLocationId == CastleId; }

bool Player::CurrentLocationIsFirst() const {
    for (const auto& location : Locations) {
        if (location && !IsCastle(*location)) return location->Id == CurrentLocationId;
    }
    // With no village besides the castle in the list, only an empty id counts as the first.
    return CurrentLocationId.empty();
}

bool Player::CurrentLocationIsLast() const {
    for (auto it = Locations.rbegin(); it != Locations.rend(); ++it) {
        if (*it && !IsCastle(**it)) return (*it)->Id == CurrentLocationId;
    }
    return CurrentLocationId.empty();
}

Location* Player::GetLocation(std::string_view id) const {
    for (const auto& location : Locations) {
        if (location && location->Id == id) return location.get();
    }
    return nullptr;
}

// The timer lives on the heap, so the returned pointer survives growth of Timers.
Timer* Player::GetTimer(std::string_view id, bool create) {
    for (const auto& timer : Timers) {
        if (timer && timer->Id == id) return timer.get();
    }
    if (!create) return nullptr;
    auto timer = std::make_unique<Timer>();
    timer->Id = std::string(id);
    timer->Time = 0.0f;
    timer->DurationScale = 1.0f;
    Timers.push_back(std::move(timer));
    return Timers.back().get();
}

void Player::LocationLevelUp() {
    Location* location = CurrentLocation();
    if (!location) return;  // without a current village there is no level to raise
    ++location->Level;
    OnLocationChanged();
}

void Player::GoToLocation(std::string_view id, const Balance* balance) {
    // With a balance, an id that is neither a village nor the castle changes nothing and raises no
    // event; without one, any id is taken.
    if (balance) {
        const bool isVillage = [&] {
            for (const auto& info : balance->Locations) {
                if (info && info->Id == id) return true;
            }
            return false;
        }();
        const bool isCastle = balance->Castle && balance->Castle->Id == id;
        if (!isVillage && !isCastle) return;
    }
    CurrentLocationId = std::string(id);
    OnLocationChanged();
}

void Player::GoToLastLocation(const Balance* balance) {
    for (auto it = Locations.rbegin(); it != Locations.rend(); ++it) {
        if (*it && !IsCastle(**it)) {
            const std::string id = (*it)->Id;  // a copy: GoToLocation's handlers may change the list
            GoToLocation(id, balance);
            return;
        }
    }
}

// Follows the order of the balance, not that of Locations. The last village and an id the balance
// does not list both give nullptr.
const LocationInfo* Player::GetNextLocation(const Balance& balance) const {
    for (std::size_t i = 0; i < balance.Locations.size(); ++i) {
        if (balance.Locations[i] && balance.Locations[i]->Id == CurrentLocationId) {
            return i + 1 < balance.Locations.size() ? balance.Locations[i + 1].get() : nullptr;
        }
    }
    return nullptr;
}

void Player::GoNextLocation(const Balance& balance) {
    // Must come before the move, after which CurrentLocation would look up the new id. The mark is
    // set even when no next village exists.
    if (Location* location = CurrentLocation()) location->IsCompleted = true;
    if (const LocationInfo* next = GetNextLocation(balance)) {
        CurrentLocationId = next->Id;
        OnLocationChanged();
    }
}

Player::QuestProgress* Player::GetQuest(std::string_view id) {
    // Quests are held by value, so the returned pointer is lost when the vector grows.
    for (auto& quest : Quests) {
        if (quest.Id == id) return &quest;
    }
    return nullptr;
}

void Player::DowngradeRowsIndex() {
    for (auto& row : RowInfos) row.DowngradeRowIndex();
}

}  // namespace cv
