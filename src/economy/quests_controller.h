#pragma once
// The quests of the current village level: offers up to three in data order, measures their
// progress every frame, marks them completed, pays their rewards when collected, and tells the
// village screen whether the village can level up or the player can move on. One per visit of
// the village screen. The player is the save controller's; this library cannot see it and
// reaches it through GameContext.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/event.h"
#include "economy/game_data.h"
#include "economy/player.h"

namespace cv {

class QuestsController {
public:
    using Entry = std::pair<const QuestInfo*, Player::QuestProgress*>;

    // After the offered quests are rebuilt, and when a quest becomes completed.
    Event<> OnChange;

    explicit QuestsController(const Balance& balance);
    QuestsController(const QuestsController&) = delete;
    QuestsController& operator=(const QuestsController&) = delete;

    void UpdateCurrentQuests();
    // The per-frame measurement of the offered quests.
    void Check();
    // Pays a completed quest and offers the next waiting one. A quest already collected pays
    // nothing again.
    void Collect(const QuestInfo& questInfo, Player::QuestProgress& questProgress);

    // Quests of the current village's level, and how many of them are completed (0 without a village).
    int QuestsTotal() const;
    int CompletedQuests() const;

    // The offered quests with their progress records. The record pointers point into the
    // player's quest list, which grows when quests are offered: read the list again after
    // OnChange rather than keeping it.
    std::vector<Entry> CurrentQuests() const;

    bool CanLocationLevelUp() const { return canLocationLevelUp; }
    bool CanGoNextLocation() const { return canGoNextLocation; }
    bool HasNextLevel() const { return hasNextLevel; }

private:
    // A record is held by its index in Player::Quests, which appending cannot invalidate.
    struct Offered {
        const QuestInfo* Info = nullptr;
        std::size_t Index = 0;
    };

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // The house record a saved slot's building counts with, kept while the slot holds the same
    // building with the same id and the house index is the same.
    struct HouseBinding {
        const Building* building = nullptr;
        std::string id;
        const BuildingInfo* house = nullptr;
        std::uint64_t generation = 0;
    };

    static Player::QuestProgress* Resolve(Player& player, const Offered& offered);
    bool Measure(Player& player, Location* location, const QuestInfo& quest, Player::QuestProgress& progress);
    float WorkersTotal(const Location& location);
    // The village's houses by building id, built again for another village's data or when its
    // slot list changed length.
    void IndexHouses(const LocationInfo& locationInfo);
    const BuildingInfo* HouseAt(std::size_t index, const Building& building);

    const Balance* balance = nullptr;
    std::vector<Offered> currentQuests;
    // For each building id, the record of the first slot info (in data order) whose building
    // has that id and "workers" among its base variables: what a scan of the slots would find.
    std::unordered_map<std::string, const BuildingInfo*, Hash, std::equal_to<>> houses;
    const LocationInfo* housesOf = nullptr;
    std::size_t housesSlots = 0;
    std::uint64_t housesGeneration = 0;
    std::vector<HouseBinding> houseBindings;
    bool canLocationLevelUp = false;
    bool canGoNextLocation = false;
    bool hasNextLevel = false;
};

}  // namespace cv
