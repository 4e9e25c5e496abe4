/*
 * Offers the current location's quests a few at a time and moves each from offered to completed to
 * collected. UpdateCurrentQuests rebuilds the offer and the level flags, Check measures the
 * offered quests and marks those that reach their goal, and Collect pays a reward and rebuilds, so
 * a waiting quest can take the free place. Progress records live in the player's quest list; the
 * offer refers to them by index, and Resolve turns that into a pointer just before use. Worker
 * totals go through an index of house records and a cache per slot, which must be filled in that
 * order.
 */
#include "economy/quests_controller.h"

#include "economy/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "economy/building_helper.h"
#include "economy/game_context.h"

namespace cv {

namespace {
// Limits the offer as it is built and sizes the array Check copies it into, so both change
// together.
constexpr std::size_t MaxOffered = 3;

// These kinds are measured as the growth of a player counter since the offer; the others read the
// location's present state.
bool IsCounterKind(std::string_view kind) { return kind == "dig" || kind == "use" || kind == "collect"; }

bool InLevel(const QuestInfo& quest, const Location& location) {
    return quest.LocationId == location.Id && quest.LocationLevel == location.Level;
}

// The first key is a slot id. Null covers a quest without keys, an unknown slot and an empty slot
// alike, and callers take it as "not reached yet".
const Building* SlotBuilding(const Location& location, const QuestInfo& quest) {
    if (quest.Keys.empty()) return nullptr;
    const LocationSlot* slot = location.GetSlot(quest.Keys[0]);
    return slot ? slot->Building.get() : nullptr;
}
}  // namespace

QuestsController::QuestsController(const Balance& balance) : balance(&balance) { UpdateCurrentQuests(); }

// Without a player or location the offer is left empty, the flags keep their values and OnChange
// is not raised.
void QuestsController::UpdateCurrentQuests() {
    currentQuests.clear();
    Player* player = GameContext::CurrentPlayer();
    if (!player) return;
    const Location* location = player->CurrentLocation();
    if (!location) return;

    for (const QuestInfo& quest : balance->Quests) {
        // Stopping here also means that later quests get no record yet, so their starting counter
        // is not taken before they are offered.
        if (currentQuests.size() >= MaxOffered) break;
        if (!InLevel(quest, *location)) continue;
        std::size_t index = 0;
        while (index < player->Quests.size() && player->Quests[index].Id != quest.Id) ++index;
        if (index < player->Quests.size()) {
            const Player::QuestProgress& progress = player->Quests[index];
            // A completed quest keeps its place in the offer until its reward is collected.
            if (progress.IsCompleted && progress.IsCollected) continue;
        } else {
            // Progress counts from the moment the quest is first offered.
            Player::QuestProgress progress;
            progress.Id = quest.Id;
            if (IsCounterKind(ToLowerInvariant(quest.Type)) && !quest.Keys.empty()) {
                progress.Base = player->GetStat(quest.Keys[0]);
            }
            player->Quests.push_back(std::move(progress));
        }
        // For a new record, index still equals the list's size before the append, which is exactly
        // where the record landed.
        currentQuests.push_back({&quest, index});
    }

    // Levels need not be consecutive: from level 2, a quest at level 4 is enough.
    hasNextLevel = false;
    for (const QuestInfo& quest : balance->Quests) {
        if (quest.LocationId == location->Id && quest.LocationLevel > location->Level) {
            hasNextLevel = true;
            break;
        }
    }
    // The offer is empty when every quest of this level is completed and collected, or when the
    // level has none. hasNextLevel then picks one of the two flags, so they are never both true.
    canLocationLevelUp = currentQuests.empty() && hasNextLevel;
    canGoNextLocation = currentQuests.empty() && !hasNextLevel;
    // Raised last, so handlers see the finished offer and flags.
    OnChange();
}

// Counter quests are measured even when there is no current location; Measure turns down the other
// kinds in that case.
void QuestsController::Check() {
    Player* player = GameContext::CurrentPlayer();
    if (!player) return;
    Location* location = player->CurrentLocation();
    // A snapshot: an OnChange handler may rebuild the offer while this walk runs. Never more
    // than the offer's three, so it lives on the stack rather than costing an allocation a frame.
    std::array<Offered, MaxOffered> offered;
    const std::size_t count = std::min(currentQuests.size(), MaxOffered);
    std::copy_n(currentQuests.begin(), count, offered.begin());
    for (std::size_t i = 0; i < count; ++i) {
        const Offered& entry = offered[i];
        Player::QuestProgress* progress = Resolve(*player, entry);
        // Completion is kept even if the measured value falls later, and skipping completed quests
        // here makes OnChange fire once for each.
        if (!progress || progress->IsCompleted) continue;
        if (!Measure(*player, location, *entry.Info, *progress)) continue;
        progress->IsCompleted = true;
        OnChange();
    }
}

// Returns whether the goal is reached and, for most kinds, stores the measured value in the record
// on the way. An unknown kind is never reached.
bool QuestsController::Measure(Player& player, Location* location, const QuestInfo& quest,
                               Player::QuestProgress& progress) {
    const std::string& kind = quest.Type;
    const float goal = quest.Value();
    if (IsCounterKind(kind)) {
        if (quest.Keys.empty()) return false;
        // With the counter at 40 when the quest was offered and 52 now, Value is 12, which meets a
        // goal of 10.
        progress.Value = player.GetStat(quest.Keys[0]) - progress.Base;
        return progress.Value >= goal;
    }
    if (!location) return false;
    if (kind == "build") {
        const Building* building = SlotBuilding(*location, quest);
        // Any rank above 0 counts as built; the goal is not consulted and Value is left alone.
        return building && building->Rank() > 0;
    }
    if (kind == "rank") {
        const Building* building = SlotBuilding(*location, quest);
        if (!building) return false;
        progress.Value = static_cast<float>(building->Rank());
        return progress.Value >= goal;
    }
    if (kind == "upgrade") {
        // Needs two keys: the slot id, then the name of the upgrade in that slot's building.
        if (quest.Keys.size() < 2) return false;
        const Building* building = SlotBuilding(*location, quest);
        if (!building) return false;
        progress.Value = building->Upgrades().Get(quest.Keys[1], 0.0f);
        return progress.Value >= goal;
    }
    if (kind == "workerstotal") {
        progress.Value = WorkersTotal(*location);
        return progress.Value >= goal;
    }
    if (kind == "workersassigned") {
        int assigned = 0;
        for (const auto& slot : location->Slots) {
            if (slot && slot->Building) assigned += slot->Building->Workers();
        }
        progress.Value = static_cast<float>(assigned);
        return progress.Value >= goal;
    }
    return false;
}

float QuestsController::WorkersTotal(const Location& location) {
    const LocationInfo* locationInfo = balance->FindLocation(location.Id);
    if (!locationInfo) return 0.0f;
    IndexHouses(*locationInfo);
    // Each house of the village counts once, even when several slots of the data share its record.
    float total = 0.0f;
    for (std::size_t i = 0; i < location.Slots.size(); ++i) {
        const LocationSlot* slot = location.Slots[i].get();
        if (!slot || !slot->Building) continue;
        const Building& building = *slot->Building;
        const BuildingInfo* house = HouseAt(i, building);
        if (!house) continue;
        // Rounding is done per house, before adding: two houses at 2.5 each give 2 + 2 = 4, not 5.
        const float workers = BuildingHelper::GetVariableValue(building, *house, "workers", 0.0f, true);
        // The default rounding mode rounds halves to the even neighbour.
        total += static_cast<float>(RoundHalfToEven(workers));
    }
    return total;
}

void QuestsController::IndexHouses(const LocationInfo& locationInfo) {
    if (housesOf == &locationInfo && housesSlots == locationInfo.Slots.size()) return;
    houses.clear();
    for (const LocationSlotInfo& slotInfo : locationInfo.Slots) {
        const BuildingInfo* house = slotInfo.BuildingInfo;
        if (house && house->Variables.ContainsKey("workers")) houses.try_emplace(house->Id(), house);
    }
    housesOf = &locationInfo;
    housesSlots = locationInfo.Slots.size();
    // Makes every kept binding stale at once, without walking them.
    ++housesGeneration;
}

// IndexHouses must have run first. A building that is not an indexed house is remembered as null,
// so its failed lookup is not repeated on every call.
const BuildingInfo* QuestsController::HouseAt(std::size_t index, const Building& building) {
    if (index >= houseBindings.size()) houseBindings.resize(index + 1);
    HouseBinding& binding = houseBindings[index];
    // The address alone is not enough: a new building may be allocated where a freed one stood, so
    // the id is compared too.
    if (binding.building != &building || binding.generation != housesGeneration || binding.id != building.Id()) {
        const auto found = houses.find(building.Id());
        binding.building = &building;
        binding.id = building.Id();
        binding.house = found == houses.end() ? nullptr : found->second;
        binding.generation = housesGeneration;
    }
    return binding.house;
}

void QuestsController::Collect(const QuestInfo& questInfo, Player::QuestProgress& questProgress) {
    // A second tap on the same reward must not pay it twice.
    if (questProgress.IsCollected) return;
    GameContext::AnalyticsCounter("m_quest_complete", 1);
    // Set before the rebuild below, which would otherwise offer this quest again.
    questProgress.IsCollected = true;
    if (Player* player = GameContext::CurrentPlayer()) {
        const ResourceList rewards(questInfo.Reward);
        // Entries named "time" are kept out of the wallet.
        player->Wallet.Add(rewards, "time");
    }
    // Has to stay last: the rebuild may append to the player's quest list and reallocate it,
    // leaving questProgress dangling.
    UpdateCurrentQuests();
}

int QuestsController::QuestsTotal() const {
    Player* player = GameContext::CurrentPlayer();
    const Location* location = player ? player->CurrentLocation() : nullptr;
    if (!location) return 0;
    int total = 0;
    for (const QuestInfo& quest : balance->Quests) {
        if (InLevel(quest, *location)) ++total;
    }
    return total;
}

// Counts completed quests whether or not they are collected. One that was never offered has no
// record and is not counted.
int QuestsController::CompletedQuests() const {
    Player* player = GameContext::CurrentPlayer();
    const Location* location = player ? player->CurrentLocation() : nullptr;
    if (!location) return 0;
    int completed = 0;
    for (const QuestInfo& quest : balance->Quests) {
        if (!InLevel(quest, *location)) continue;
        const Player::QuestProgress* progress = player->GetQuest(quest.Id);
        if (progress && progress->IsCompleted) ++completed;
    }
    return completed;
}

// An offered quest whose record cannot be found is left out, so the returned record pointers are
// never null.
std::vector<QuestsController::Entry> QuestsController::CurrentQuests() const {
    std::vector<Entry> entries;
    Player* player = GameContext::CurrentPlayer();
    if (!player) return entries;
    for (const Offered& offered : currentQuests) {
        if (Player::QuestProgress* progress = Resolve(*player, offered)) entries.emplace_back(offered.Info, progress);
    }
    return entries;
}

Player::QuestProgress* QuestsController::Resolve(Player& player, const Offered& offered) {
    // The index is checked against the id, so a quest list replaced by a reload is looked up again.
    if (offered.Index < player.Quests.size() && player.Quests[offered.Index].Id == offered.Info->Id) {
        return &player.Quests[offered.Index];
    }
    // May find nothing, so callers check the result for null.
    return player.GetQuest(offered.Info->Id);
}

}  // namespace cv
