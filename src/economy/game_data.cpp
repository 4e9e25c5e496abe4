/*
 * Finds records of the loaded balance by id and carries out what a completed timer asks for.
 * RunTimerCallback turns the names in a timer's data into calls of the static operations, which
 * change the current player from GameContext and leave the balance itself alone.
 */
#include "economy/game_data.h"

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/key_value_list_extensions.h"
#include "economy/player.h"

namespace cv {

std::vector<std::string> LocationInfo::NewContentNames() const {
    std::vector<std::string> names;
    std::string_view rest = NewContent;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = TrimView(rest.substr(0, comma));
        if (!name.empty()) names.emplace_back(name);
        // The last piece has no comma, and the loop must end here: npos + 1 wraps to 0, so nothing
        // would be removed and the same piece would come round for ever. "axe, ,gem," gives "axe"
        // and "gem".
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return names;
}

const BuildingInfo* Balance::FindBuilding(std::string_view id) const {
    for (const auto& building : Buildings) {
        if (building && building->Id() == id) return building.get();
    }
    return nullptr;
}

const LocationInfo* Balance::FindLocation(std::string_view id) const {
    for (const auto& location : Locations) {
        if (location && location->Id == id) return location.get();
    }
    // Villages are searched first, so one with the castle's id would hide the castle.
    if (Castle && Castle->Id == id) return Castle.get();
    return nullptr;
}

std::shared_ptr<const TimerInfo> Balance::FindTimer(std::string_view id) const {
    for (const auto& timer : Timers) {
        if (timer && timer->Id == id) return timer;
    }
    return nullptr;
}

namespace {
// Adds one of a refilled tool while the purse holds fewer than the limit "<key>/max".
void RefillOne(ResourceId tool) {
    Player* player = GameContext::CurrentPlayer();
    if (!player) return;
    // Gives the reference below something to bind to while no balance is set.
    static const KeyValueList noGlobals;
    const Balance* balance = GameContext::CurrentBalance();
    const KeyValueList& globals = balance ? balance->Globals : noGlobals;
    const float max = KeyValueListExtensions::Get(globals, tool, "max", 10.0f, true);
    // With a limit of 10, a purse of 9 gets one more, while 10 or 12 is left as it is: a surplus
    // is never cut back.
    if (player->Wallet.Get(tool) < max) player->Wallet.Add(tool, 1.0f);
}
}  // namespace

void Balance::AddShovel(Timer*) { RefillOne(ResourceId::Shovel); }

void Balance::AddPick(Timer*) { RefillOne(ResourceId::Pick); }

void Balance::ResetAdsX2(Timer*) {
    Player* player = GameContext::CurrentPlayer();
    if (!player) return;
    player->Multipliers.RemoveMultiplier("ads_x2", "*", "production", false);
}

void Balance::RunTimerCallback(const TimerInfo& info, Timer* timer) {
    // Names run in the order of the data and must match exactly; an unknown one is logged and the
    // rest still run.
    for (const auto& name : info.Callback) {
        if (name == "AddShovel") {
            AddShovel(timer);
        } else if (name == "AddPick") {
            AddPick(timer);
        } else if (name == "ResetAdsX2") {
            ResetAdsX2(timer);
        } else {
            Log::Warning("Balance: timer " + info.Id + " names an unknown callback " + name);
        }
    }
}

}  // namespace cv
