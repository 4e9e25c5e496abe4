/*
 * Plays the whole game on a simulated clock and records how long each level takes, what it waits
 * for and where it gets stuck. Run alternates Frame, which moves the game forward, with Decide,
 * which acts as a player would: tutorial, quests, level-ups, purchases, workers, trips. Trips,
 * castle visits and level-ups tear the screen down and build it again, so pointers to the location
 * and the quests must be fetched anew after them. `active` counts played seconds and the clock
 * also runs through breaks. Fail or the end of the final phase sets `finished`, which ends the
 * loop.
 */
#include "bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/log.h"
#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "economy/key_value_list_extensions.h"
#include "income.h"
#include "persistence/prefs_save_connector.h"
#include "purchases.h"
#include "workers.h"

namespace cv::playthrough {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

std::string Amount(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// Lists what has to be paid, such as "wood 50, stone 20". Time and amounts of zero or less are
// left out, and if that leaves no entry the text is "nothing".
std::string PriceText(const ResourceList& price) {
    std::string text;
    for (const auto& item : price) {
        if (EqualsIgnoreCase(item.Type, "time") || item.Value <= 0.0f) continue;
        if (!text.empty()) text += ", ";
        text += item.Type + " " + Amount(item.Value);
    }
    return text.empty() ? "nothing" : text;
}

bool Affordable(const Player& player, const ResourceList& price) {
    return player.Wallet.Has(price, "time");
}

// After paying, the wallet still holds what the reserve keeps back.
bool KeepsReserve(const Player& player, const ResourceList& price, const ResourceList& reserve) {
    for (const auto& item : price) {
        if (EqualsIgnoreCase(item.Type, "time") || item.Value <= 0.0f) continue;
        // With 100 wood in reserve and 150 in the wallet, a price of 50 passes and a price of 60
        // does not, as it would leave 90. Resources without a reserve are not checked, so this
        // does not replace Affordable.
        const float kept = reserve.Get(item.Type);
        if (kept > 0.0f && player.Wallet.Get(item.Type) - item.Value < kept) return false;
    }
    return true;
}

// The name is lower-cased because it is looked up in the `wanted` sets, whose names are
// lower-cased as well.
std::optional<std::string> Product(const Building& building) {
    if (!building.Info()) return std::nullopt;
    auto product = BuildingHelper::GetVariableStringValue(building, *building.Info(), "resource", std::nullopt);
    if (product) *product = ToLowerInvariant(*product);
    return product;
}

std::optional<std::string> Material(const Building& building) {
    if (!building.Info()) return std::nullopt;
    auto material = BuildingHelper::GetVariableStringValue(building, *building.Info(), "material", std::nullopt);
    // An empty material counts as none, so callers need to test the optional alone.
    if (!material || material->empty()) return std::nullopt;
    return ToLowerInvariant(*material);
}

bool IsConverter(const BuildingInfo& info) {
    return info.LogicId == "ConverterBuildingLogic";
}
bool IsResource(const BuildingInfo& info) {
    return info.LogicId == "ResourceBuildingLogic";
}

}  // namespace

// `watch` gets the member and not the parameter of the same name, which is gone once the
// constructor returns. Without game data `loot` and `mine` stay empty and Run reports the failure;
// without mine data just the mine is missing, and MineTrip then refuses.
Bot::Bot(std::unique_ptr<Balance> balance, std::unique_ptr<MineResourcesInfo> mine, BotOptions options)
    : balance(std::move(balance)),
      mineInfo(std::move(mine)),
      options(options),
      random(options.Seed),
      boost(options.BoostSteps),
      watch(this->options) {
    if (!this->balance) return;
    loot.emplace(*this->balance, random, options.Loot);
    if (mineInfo) this->mine.emplace(*this->balance, *mineInfo, random);
}

// The controller is told to shut down while the player, the timers and the game context still
// exist; the shared instances are reset after that. The context holds functions that capture this
// bot, so it must be cleared before the members go.
Bot::~Bot() {
    if (controller) controller->OnDestroy();
    quests.reset();
    controller.reset();
    TimerController::ResetInstance();
    GameContext::Reset();
    // The behaviours on the game data let go of this player's buildings before both go.
    if (balance) {
        for (const auto& building : balance->Buildings) {
            if (building) building->Logic.reset();
        }
    }
}

// Reads `player`, which Run creates, so it must not be called before that.
const LocationInfo* Bot::CurrentInfo() const {
    return balance->FindLocation(player->CurrentLocationId);
}

// A bot plays once. A second call hands back the stored result without touching the game.
PlaythroughResult Bot::Run() {
    if (ran) return result;
    ran = true;
    startSeconds = clock.Seconds();
    if (!balance || balance->Locations.empty() || !balance->Locations.front()) {
        Fail("stuck", "", "the game data has no village");
        return result;
    }
    TimerController::ResetInstance();
    GameContext::Reset();
    // The player, clock and game data are put in place before the timers and the first screen are
    // made. The two functions below look at the bot's members when called, so they follow the
    // current player and time.
    player = std::move(PrefsSaveConnector::GetPlayerFromSave(std::nullopt).Player);
    GameContext::SetPlayerSource([this] { return player.get(); });
    GameContext::SetClock([this] { return clock.Now(); });
    GameContext::SetBalance(balance.get());
    // The start-up puts a new player into the first village.
    player->CurrentLocationId = balance->Locations.front()->Id;
    timers = TimerController::Create(*balance);
    // The screen comes before BeginLevel, which copies the id and level of the current location
    // into the new record.
    EnterScreen();
    BeginLevel();

    while (!finished) {
        Frame();
        // The interval runs from the start of the last decision. If DecideEvery were 5 and a
        // decision spent 40 seconds on a trip, the next one would follow right after the next
        // frame.
        if (active - lastDecision >= options.DecideEvery) Decide();
        if (finished) break;
        if (sessions && active >= sessionEnd) TakeBreak();
        // After the last village play goes on until `endPhaseUntil`, to see how the finished game
        // keeps running. Leaving this way is a success, so the give-up check below is skipped.
        if (result.ReachedEnd && Wall() >= endPhaseUntil) finished = true;
        if (!finished && Wall() > options.GiveUpWallSeconds) {
            Fail("stuck", "", "the game was not finished after " + DeadEndWatch::Duration(Wall()));
        }
    }
    FlushWait();
    result.ActiveSeconds = active;
    result.WallSeconds = Wall();
    result.FinalGoldPerDay = GoldPerDay(*balance, *player);
    return result;
}

void Bot::EnterScreen() {
    pendingAway.reset();
    // The controller may report the time away from inside its constructor, when `controller` does
    // not point to it yet. The callback therefore just stores the report, and it is handled below
    // once the screen exists.
    controller = std::make_unique<LocationController>(
        *balance, player->CurrentLocationId,
        [this](const ResourceList& resources, std::int64_t delta) { pendingAway.emplace(resources, delta); });
    if (pendingAway) {
        auto [resources, delta] = std::move(*pendingAway);
        pendingAway.reset();
        OnAway(resources, delta);
    }
    quests.reset();
    // Quests exist in the newest village alone. In the castle `quests` is null, and the methods
    // that use it test for that.
    if (!player->CurrentLocationIsCastle() && player->CurrentLocationIsLast()) {
        quests = std::make_unique<QuestsController>(*balance);
    }
    tutorial.OnScreenLoad(*player);
}

// From here until EnterScreen there is no controller, so Frame must not run. Time in between has
// to pass through PassOffScreen or the clock.
void Bot::LeaveScreen() {
    if (controller) controller->OnDestroy();
    quests.reset();
    controller.reset();
}

void Bot::ReloadScreen() {
    LeaveScreen();
    EnterScreen();
}

// An absence below 60 is paid straight into the wallet, with no chance of a multiplying video, no
// statistics and no castle gold count. From 60 on ClaimAway handles it.
void Bot::OnAway(const ResourceList& resources, std::int64_t delta) {
    if (delta < 60) {
        if (resources.Count() > 0) player->Wallet.Add(resources, "time");
        return;
    }
    if (resources.Count() > 0) ClaimAway(resources);
}

void Bot::ClaimAway(ResourceList resources) {
    bool negative = false;
    // One negative entry is enough to rule out the multiplier for the whole list.
    for (const auto& item : resources) negative = negative || item.Value < 0.0f;
    float multiplier = 1.0f;
    // A list with consumption cannot be multiplied; otherwise the bot sometimes watches the video.
    if (!negative && random.Value() < options.AwayVideoChance) {
        // nearbyint rounds halves to the even number in the default rounding mode, so a setting of
        // 2.5 gives 2.
        multiplier = std::nearbyint(balance->Globals.Get("piggybank_ads_x", 2.0f));
    }
    resources.Mult(multiplier, true, "time");
    player->Wallet.Add(resources, "time");
    player->Stat(resources, "time");
    if (player->CurrentLocationIsCastle()) result.Castle.GoldCollected += resources.Get("gold");
    if (Location* location = Current()) location->LastSaveTime = clock.Now();
}

// The clock moves first so that code asking the game context for the time during this frame sees
// the new moment. The boost's end is recorded last, from timers that have already advanced.
// OnUpdate25 runs once per frame, whatever length options.Frame has.
void Bot::Frame() {
    const float dt = options.Frame;
    clock.Advance(dt);
    active += dt;
    controller->OnUpdate(dt);
    controller->OnUpdate25();
    timers->Update(dt);
    if (quests) quests->Check();
    BoostModel::RecordTarget(*player, clock.Now());
}

void Bot::RunFrames(double seconds) {
    for (double elapsed = 0.0; elapsed < seconds; elapsed += options.Frame) Frame();
}

// Lets time pass while no screen exists: clock, played time and timers advance, the location does
// not. The span is cut into equal steps of at most one second, so 2.5 seconds become 3 steps of
// about 0.83. A span of zero still makes one step of length zero.
void Bot::PassOffScreen(double seconds) {
    // The timer controller keeps its frame step on every screen.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds)));
    const float step = static_cast<float>(seconds / steps);
    for (int i = 0; i < steps; ++i) {
        clock.Advance(step);
        active += step;
        timers->Update(step);
    }
}

// A completed quest counts 1 and a collected one 2, so both moments change the sum. Decide
// compares it for inequality, so a sum that drops when the quests change is also taken as
// progress.
int Bot::CountQuestProgress() const {
    int count = 0;
    for (const auto& quest : player->Quests) count += (quest.IsCompleted ? 1 : 0) + (quest.IsCollected ? 1 : 0);
    return count;
}

// One round of play. The steps are in order of urgency, and a step that changes the screen or
// blocks it ends the round early. `useful` gathers whether something was achieved, which decides
// in NoteWait if the current wait is over.
void Bot::Decide() {
    lastDecision = active;
    // Trips inside this decision move `active`, so the starting moment is kept. NoteWait ends a
    // wait here, and travel time is not mistaken for waiting.
    decisionStart = active;
    watch.SetTime(active, Wall(), sessions);
    Location* location = Current();
    const LocationInfo* info = CurrentInfo();
    if (!location || !info || player->CurrentLocationIsCastle()) return;
    // This snapshot is shared by the spending, worker and dead-end steps of the round. It is not
    // refreshed after a purchase, so a round judges its prices by one income.
    income = IncomePerMinute(*balance, *location);

    bool useful = false;
    const int progress = CountQuestProgress();
    if (progress != lastProgressCount) {
        lastProgressCount = progress;
        watch.OnProgress();
        useful = true;
    }

    if (tutorial.TakeCastleTrip(*player, *balance)) {
        VisitCastle();
        NoteWait(true, "");
        return;
    }
    if (PlayTutorial()) {
        NoteWait(true, "");
        return;
    }
    if (finished) return;
    // The tutorial still covers the screen and PlayTutorial could do nothing for it yet. A player
    // could not reach the other buttons either, so the round ends as a wait for this step.
    TutorialAsk ask = tutorial.Current(*player, *location, *info);
    if (ask.Shielding) {
        NoteWait(useful, ask.What);
        return;
    }

    // The call stands left of || so that it runs even when `useful` is already true. The same
    // order is used for the steps below.
    useful = CollectQuests() || useful;
    if (LevelUpOrMoveOn()) {
        NoteWait(true, "");
        return;
    }
    // LevelUpOrMoveOn can return false and still have visited the castle by starting a session,
    // which rebuilds the screen. The pointers are read again for that reason.
    location = Current();
    info = CurrentInfo();
    if (!location || !info) return;

    // Before sessions begin, castle visits and boost videos are spread by played time. Once they
    // have begun, StartSession does both.
    if (!sessions && player->IsCastleOpened && active - lastCastleVisit >= options.CastleEveryActiveSeconds) {
        VisitCastle();
        useful = true;
        location = Current();
        info = CurrentInfo();
    }
    if (!sessions && active - lastBoostTry >= options.BoostEveryActiveSeconds) {
        lastBoostTry = active;
        useful = MaybeWatchBoost(options.BoostChancePerSession) || useful;
    }

    // Castle gold is counted when it is collected there.
    if (quests && player->IsCastleOpened && active - lastCastleVisit >= options.CastleForGoldSeconds) {
        // The wish is noted first and the visit made after the loop, because VisitCastle replaces
        // `quests` and with it the list being walked.
        bool wantsGold = false;
        for (const auto& [questInfo, progress] : quests->CurrentQuests()) {
            wantsGold = wantsGold || (questInfo->Type == "collect" && !questInfo->Keys.empty() &&
                                      EqualsIgnoreCase(questInfo->Keys[0], "gold") && !progress->IsCompleted);
        }
        if (wantsGold) {
            VisitCastle();
            useful = true;
            location = Current();
            info = CurrentInfo();
        }
    }

    auto goals =
        quests ? PlanQuests(*balance, *player, *location, *info, quests->CurrentQuests(), income) : std::vector<Goal>();
    // Dead ends are judged before spending, while the goals still describe what is missing.
    CheckDeadEnds(goals);
    if (finished) return;

    // SpendOnGoals fills these three: what to keep back, what is short, and the text for the wait.
    // The steps after it depend on them, so it has to run first.
    ResourceList reserve;
    std::set<std::string> wanted;
    std::string waitingFor;
    useful = SpendOnGoals(goals, reserve, wanted, waitingFor) || useful;
    for (const auto& goal : goals) wanted.insert(goal.Resources.begin(), goal.Resources.end());
    for (const auto& item : location->Wallet) {
        if (item.Value < 0.0f) wanted.insert(ToLowerInvariant(item.Type));
    }
    // A resource that is being used up is wanted once less than ten minutes of it are left. At an
    // income of -3 per minute that is a stock below 30.
    for (const auto& item : income) {
        if (item.Value < 0.0f && player->Wallet.Get(item.Type) < -item.Value * 10.0f) {
            wanted.insert(ToLowerInvariant(item.Type));
        }
    }

    useful = SpendOnProduction(reserve, wanted) || useful;
    // The result is not added to `useful`: moving workers around does not end a wait.
    AssignWorkers(goals, wanted);
    // Trips come last because they rebuild the screen, after which `location` and the pointers
    // inside `goals` must not be used.
    useful = Trips(goals, wanted) || useful;
    NoteWait(useful, waitingFor);
}

// Returns true when it acted or ended the run. False means there is no shield or the step cannot
// be done yet, and Decide tells the two apart by asking the tutorial again.
bool Bot::PlayTutorial() {
    // The loot and mine lists shield the screen until the player leaves through their button.
    if (tutorial.TakeLootTrip(*player)) {
        LootTrip(options.Loot.PlacesPerVisit);
        return true;
    }
    if (tutorial.TakeMineTrip(*player)) {
        MineTrip(static_cast<int>(player->Wallet.Get("pick")), false);
        return true;
    }
    Location* location = Current();
    const LocationInfo* info = CurrentInfo();
    TutorialAsk ask = tutorial.Current(*player, *location, *info);
    if (!ask.Shielding) return false;
    if (!ask.Unreachable.empty()) {
        // A restart drops the list unless its trigger still holds; then the step comes back.
        if (!tutorialRestarts.insert(ask.What).second) {
            Fail("never completes", "",
                 "the tutorial step \"" + ask.What + "\" cannot be done: " + ask.Unreachable +
                     ", and it comes back after every restart");
            return true;
        }
        result.Notes.push_back("The tutorial step \"" + ask.What + "\" cannot be done in " + location->Id + " level " +
                               std::to_string(location->Level) + ": " + ask.Unreachable +
                               ". Its shields stay up until the game is restarted; the bot restarted it.");
        // The list is dropped before the reload, since EnterScreen tells the tutorial about the
        // new screen and may start a list again.
        tutorial.Abandon();
        ReloadScreen();
        return true;
    }
    if (ask.AssignSawmill) {
        LocationSlot* sawmill = location->GetSlot("sawmill_1");
        // A missing slot or missing building data leaves `rank` null. The condition below tests it
        // first, so `sawmill` is not followed when it is null.
        const BuildingRankInfo* rank = sawmill && sawmill->Building->Info()
                                           ? BuildingHelper::GetRank(*sawmill->Building, *sawmill->Building->Info(), 0)
                                           : nullptr;
        // The assign window's plus button: a free worker and room in the rank.
        if (rank && sawmill->Building->Workers() < rank->MaxWorkers &&
            WorkersCapacity(*balance, *location) - WorkersAssigned(*location) > 0) {
            sawmill->Building->SetWorkers(sawmill->Building->Workers() + 1);
            return true;
        }
        return false;
    }
    if (ask.Next && Affordable(*player, ask.Next->Price) &&
        (!ask.Next->NeedsBuilder() || FreeBuilders(*player, *location) > 0)) {
        return Buy(*player, *ask.Next);
    }
    return false;
}

bool Bot::CollectQuests() {
    if (!quests) return false;
    bool collected = false;
    // Collecting changes the list of offered quests, so each pass collects one quest and starts
    // over. The limit of 64 keeps the loop finite even if a collected quest were offered again.
    for (int guard = 0; guard < 64; ++guard) {
        bool any = false;
        for (const auto& [questInfo, progress] : quests->CurrentQuests()) {
            if (questInfo && progress && progress->IsCompleted && !progress->IsCollected) {
                quests->Collect(*questInfo, *progress);
                any = true;
                break;  // the offer was rebuilt
            }
        }
        if (!any) break;
        collected = true;
    }
    if (collected) watch.OnProgress();
    return collected;
}

bool Bot::LevelUpOrMoveOn() {
    if (!quests) return false;
    if (quests->CanLocationLevelUp()) {
        // The record is closed before the level rises, because EndLevel measures the income of the
        // location as it stands.
        EndLevel(true);
        player->LocationLevelUp();
        ReloadScreen();
        BeginLevel();
        watch.OnProgress();
        return true;
    }
    if (!quests->CanGoNextLocation()) return false;
    const LocationInfo* next = player->GetNextLocation(*balance);
    if (!next) {
        if (!result.ReachedEnd) {
            // EndLevel has to run before ReachedEnd is set, as FlushWait ignores waits after the
            // end and the last level would lose its final one.
            EndLevel(true);
            result.ReachedEnd = true;
            endPhaseUntil = Wall() + options.AfterEndSeconds;
            if (!sessions) {
                sessions = true;
                StartSession();
            }
        }
        // There is no new level to enter, so the round goes on and the bot keeps playing in the
        // last village.
        return false;
    }
    EndLevel(true);
    player->GoNextLocation(*balance);
    ReloadScreen();
    BeginLevel();
    watch.OnProgress();
    // The position counts from zero: a SessionsFromVillage of 2 switches to sessions on reaching
    // the third village. Sessions are not switched off again.
    int index = 0;
    for (std::size_t i = 0; i < balance->Locations.size(); ++i) {
        if (balance->Locations[i] && balance->Locations[i]->Id == player->CurrentLocationId)
            index = static_cast<int>(i);
    }
    if (!sessions && index >= options.SessionsFromVillage) {
        FlushWait();
        sessions = true;
        StartSession();
    }
    return true;
}

// Goals are served in the order given, so an earlier one gets first use of the wallet and the
// builders. What cannot be bought is turned into a reserve and a list of short resources for the
// later steps. `waitingFor` keeps the first reason found.
bool Bot::SpendOnGoals(std::vector<Goal>& goals, ResourceList& reserve, std::set<std::string>& lacking,
                       std::string& waitingFor) {
    bool bought = false;
    Location* location = Current();
    for (auto& goal : goals) {
        if (goal.Next) {
            const Purchase& next = *goal.Next;
            const bool builderFree = !next.NeedsBuilder() || FreeBuilders(*player, *location) > 0;
            // Buy runs when the two tests before it hold. If it refuses, the goal is treated like
            // one that cannot be paid yet.
            if (Affordable(*player, next.Price) && builderFree && Buy(*player, next)) {
                bought = true;
                continue;
            }
            const double eta = SecondsToAfford(*player, next.Price, income);
            // A price that is too far off is not reserved, or it would block production purchases
            // for a long time. Its missing resources are still noted below, so workers and trips
            // can go after them.
            if (eta <= options.ReserveGiveUpSeconds) reserve.Add(next.Price, "time");
            for (const auto& item : next.Price) {
                if (!EqualsIgnoreCase(item.Type, "time") && item.Value > player->Wallet.Get(item.Type)) {
                    lacking.insert(ToLowerInvariant(item.Type));
                }
            }
            if (waitingFor.empty()) {
                waitingFor = (builderFree ? PriceText(next.Price) + " for " : "a free builder for ") + next.Describe() +
                             " (" + goal.QuestId + ")";
            }
        } else if (goal.Constructing) {
            if (waitingFor.empty()) {
                waitingFor = "the construction of " + goal.Constructing->Id + " (" + goal.QuestId + ")";
            }
        } else if (waitingFor.empty()) {
            waitingFor = goal.What + (goal.Note.empty() ? "" : " (" + goal.Note + ")") + " (" + goal.QuestId + ")";
        }
    }
    // Gems skip a long construction a quest waits for, unless a quest's price needs them.
    for (auto& goal : goals) {
        if (!goal.Constructing || lacking.count("gem")) continue;
        Building& building = *goal.Constructing->Building;
        const float left = building.BuildTimerTarget() - building.BuildTimerValue;
        // One gem covers 30 seconds, rounded up: 310 seconds left cost 11 gems. Builds with 300
        // seconds or less to go, or whose timer has not started, are left to run.
        const float gems = std::ceil(left / 30.0f);
        if (left > 300.0f && building.BuildTimerValue > 0.0f && player->Wallet.Has("gem", gems)) {
            player->Wallet.Sub("gem", gems);
            building.BuildTimerValue = building.BuildTimerTarget();
            bought = true;
        }
    }
    return bought;
}

// Makes up to four purchases, each time taking the cheapest useful offer. Capacity, builders and
// offers are computed anew per round, since a purchase can change them. If the best offer cannot
// be paid or would eat into the reserve, it stops and saves up instead of settling for a worse
// one.
bool Bot::SpendOnProduction(const ResourceList& reserve, const std::set<std::string>& wanted) {
    Location* location = Current();
    const LocationInfo* info = CurrentInfo();
    bool bought = false;
    for (int purchases = 0; purchases < 4; ++purchases) {
        const int capacity = WorkersCapacity(*balance, *location);
        int places = 0;
        for (const auto& place : WorkerPlaces(*location)) places += place.MaxWorkers;
        const bool builderFree = FreeBuilders(*player, *location) > 0;

        std::optional<Purchase> best;
        double bestCost = infinity;
        for (auto& purchase : OfferedPurchases(*player, *location, *info)) {
            if (purchase.NeedsBuilder() && !builderFree) continue;
            const BuildingInfo& buildingInfo = *purchase.Info;
            const Building& building = *purchase.Slot->Building;
            double weight = 1.0;
            if (IsResource(buildingInfo) || IsConverter(buildingInfo)) {
                const auto product = Product(building);
                if (IsConverter(buildingInfo)) {
                    const auto material = Material(building);
                    const bool materialMade = material && !ProducersOf(*location, *info, *material).empty();
                    // A converter is passed over when its material is not named or no producer of
                    // it is found in this village.
                    if (!materialMade) continue;
                }
                // Half the weight favours what is short: an offer costing 3 minutes of income
                // counts as 1.5 and beats one costing 2.
                if (product && wanted.count(*product)) weight = 0.5;
            } else if (buildingInfo.Variables.ContainsKey("workers")) {
                // Housing pays off while there are more work places than workers. With 12 places
                // and a capacity of 12 it is skipped.
                if (places <= capacity) continue;  // no building could take more workers
            } else if (buildingInfo.LogicId != "MultiplierBuildingLogic") {
                continue;  // decorations and the excavation are built for quests
            }
            // Cheapest in minutes of the income that pays for it.
            double cost = 0.0;
            // Resources come in side by side, so the slowest one sets the cost. With 60 wood at 20
            // a minute and 50 stone at 10, the cost is 5 minutes and not 8.
            for (const auto& item : purchase.Price) {
                if (EqualsIgnoreCase(item.Type, "time") || item.Value <= 0.0f) continue;
                const float rate = income.Get(item.Type);
                if (rate <= 0.0f) {
                    // Without income the stock must cover the item, which then counts as at least
                    // one minute. Otherwise the cost is infinite and stays so, because max keeps
                    // it for the remaining items and the strict comparison below rejects it.
                    cost = player->Wallet.Get(item.Type) >= item.Value ? std::max(cost, 1.0) : infinity;
                } else {
                    cost = std::max(cost, static_cast<double>(item.Value) / rate);
                }
            }
            cost *= weight;
            if (cost < bestCost) {
                bestCost = cost;
                // This is a copy, as the list of offers is gone once the loop ends.
                best = purchase;
            }
        }
        if (!best || !Affordable(*player, best->Price) || !KeepsReserve(*player, best->Price, reserve)) break;
        if (!Buy(*player, *best)) break;
        bought = true;
    }
    return bought;
}

bool Bot::AssignWorkers(const std::vector<Goal>& goals, const std::set<std::string>& wanted) {
    Location* location = Current();
    bool fillAll = false;
    for (const auto& goal : goals) fillAll = fillAll || goal.FillWorkers;
    // Scores are 1 for an ordinary product, 10 for a wanted one and 20 more when it is used up
    // faster than made. A converter gets nine tenths: wanted and shrinking gives 30 for a resource
    // building and 27 for a converter. Places with no product get 0.5, below the producers.
    const auto priority = [&](const WorkerPlace& place) -> double {
        const Building& building = *place.Slot->Building;
        const auto product = Product(building);
        if (!product) return 0.5;
        double score = wanted.count(*product) ? 10.0 : 1.0;
        if (income.Get(*product) < 0.0f) score += 20.0;  // eaten faster than made
        if (IsConverter(*place.Info)) {
            const auto material = Material(building);
            if (!material) return 0.0;
            // The need is one unit's spending of material times the player's current multiplier
            // for it, so a bonus on spending changes when the converter counts as supplied.
            const float need = BuildingHelper::GetVariableValue(building, *place.Info, "spend", 1.0f, true) *
                               player->Multipliers.GetMultiplierValueFor(place.Info->Id() + "/spend");
            // A converter works only while its material is in stock, and not on what a quest needs.
            if (!player->Wallet.Has(*material, need)) return 0.0;
            if (wanted.count(*material) && !wanted.count(*product)) return 0.0;
            score *= 0.9;
        }
        return score;
    };
    // The namespace is spelled out because the plain name would find this method instead of the
    // free function.
    return playthrough::AssignWorkers(*balance, *location, priority, fillAll);
}

bool Bot::Trips(const std::vector<Goal>& goals, const std::set<std::string>& wanted) {
    bool needMine = false;
    bool needLoot = false;
    for (const auto& goal : goals) {
        needMine = needMine || goal.NeedsMine;
        needLoot = needLoot || goal.NeedsLoot;
    }
    for (const char* gem : {"gem", "gemred", "gemgreen"}) needMine = needMine || wanted.count(gem) > 0;
    bool travelled = false;
    const float picks = player->Wallet.Get("pick");
    const float pickMax = KeyValueListExtensions::Get(balance->Globals, ResourceId::Pick, "max", 10.0f, true);
    const bool specials = player->Wallet.Get("drill") >= 1.0f || player->Wallet.Get("explosives") >= 1.0f;
    // A mine trip is made for a need, if there is a pick or a special tool, or because the picks
    // have reached their maximum. In the second case `needMine` may be false, and the special
    // tools are then kept. With tools but no pick the trip goes with zero hits.
    if (mine && player->IsMineOpened && ((needMine && (picks >= 1.0f || specials)) || picks >= pickMax)) {
        travelled = MineTrip(static_cast<int>(picks), needMine) || travelled;
    }
    // Shovels are read after the mine trip, since time has passed there and the timers may have
    // added some.
    const float shovels = player->Wallet.Get("shovel");
    const float shovelMax = KeyValueListExtensions::Get(balance->Globals, ResourceId::Shovel, "max", 10.0f, true);
    bool villageNeeds = false;
    for (const auto& resource : wanted) villageNeeds = villageNeeds || Wallet::IsResourceLocation(resource);
    if (player->IsLootOpened && shovels >= 1.0f &&
        (needLoot || shovels >= shovelMax || (villageNeeds && shovels >= 3.0f))) {
        travelled = LootTrip(static_cast<int>(shovels)) || travelled;
    }
    return travelled;
}

// The screen is left before the visit and rebuilt after the travel time, so anything the
// controller reports for the absence goes through OnAway. A trip without a hit still costs the
// overhead but returns false.
bool Bot::MineTrip(int maxHits, bool withSpecialTools) {
    if (!mine || !player->IsMineOpened) return false;
    LeaveScreen();
    const auto visit = mine->Visit(*player, maxHits, withSpecialTools);
    result.PickHits += visit.PickUses;
    const int uses = visit.PickUses + visit.DrillUses + visit.ExplosiveUses;
    PassOffScreen(options.TripOverheadSeconds + options.MineSecondsPerHit * uses);
    EnterScreen();
    return uses > 0;
}

// Tells CheckDeadEnds which resources can arrive although the income list does not show them. It
// answers for the present state: gems count once the mine is open, gold once the castle is, and
// shovels or picks if the game data has a timer of that name.
bool Bot::EarnedByPlaying(const std::string& resource) const {
    const std::string key = ToLowerInvariant(resource);
    if (key == "gem" || key == "gemred" || key == "gemgreen" || key == "drill" || key == "explosives") {
        return mine && player->IsMineOpened;
    }
    if (key == "gold") return player->IsCastleOpened;
    if (key == "shovel" || key == "pick") return balance->FindTimer(key) != nullptr;
    return false;
}

bool Bot::LootTrip(int maxPlaces) {
    // Zero places are refused here before the screen is torn down. MineTrip has no such test
    // because special tools can work without picks.
    if (!loot || !player->IsLootOpened || maxPlaces <= 0) return false;
    LeaveScreen();
    const auto visit = loot->Visit(*player, maxPlaces);
    result.LootPlaces += visit.Loots;
    PassOffScreen(options.TripOverheadSeconds + options.LootSecondsPerPlace * visit.Loots);
    EnterScreen();
    return visit.Loots > 0;
}

void Bot::VisitCastle() {
    if (!balance->Castle || !player->IsCastleOpened) return;
    // Stamped on arrival, so the interval to the next visit includes the time spent in the castle.
    lastCastleVisit = active;
    LeaveScreen();
    player->GoToLocation(Player::CastleId, balance.get());
    EnterScreen();
    ++result.Castle.Visits;
    result.Castle.GoldCollected += tutorial.OnCastleEntered(*player);
    // Spending alternates with waiting, so gold earned during the stay is used as well. A stay of
    // 30 seconds with a DecideEvery of 10 makes three rounds, and the call after the loop spends
    // what the last one brought. Decide does not run meanwhile.
    for (double spent = 0.0; spent < options.CastleVisitSeconds; spent += options.DecideEvery) {
        SpendInCastle();
        RunFrames(options.DecideEvery);
    }
    SpendInCastle();
    LeaveScreen();
    player->GoToLastLocation(balance.get());
    EnterScreen();
}

// Buys the cheapest affordable offer up to eight times. Offers beyond the wallet are skipped,
// unlike in SpendOnProduction, so the bot does not save up for one here.
bool Bot::SpendInCastle() {
    Location* castle = Current();
    const LocationInfo* info = CurrentInfo();
    if (!castle || !info) return false;
    bool bought = false;
    for (int purchases = 0; purchases < 8; ++purchases) {
        const bool builderFree = FreeBuilders(*player, *castle) > 0;
        std::optional<Purchase> best;
        float bestGold = std::numeric_limits<float>::infinity();
        for (auto& purchase : OfferedPurchases(*player, *castle, *info)) {
            if (purchase.NeedsBuilder() && !builderFree) continue;
            if (!Affordable(*player, purchase.Price)) continue;
            // The throne first: it earns the gold the rest is bought with.
            const float gold = purchase.Price.Get("gold") * (purchase.Slot->Id == "castleThrone" ? 0.5f : 1.0f);
            // With the halved price a throne upgrade of 100 gold ranks as 50 and goes before
            // another of 60. GoldSpent below adds the real price.
            if (gold < bestGold) {
                bestGold = gold;
                best = purchase;
            }
        }
        if (!best || !Buy(*player, *best)) break;
        result.Castle.GoldSpent += best->Price.Get("gold");
        result.Castle.Purchases.push_back(best->Describe());
        bought = true;
    }
    return bought;
}

bool Bot::MaybeWatchBoost(double chance) {
    // The draw happens before the boost is looked at, so the random sequence moves on by one
    // whether or not a video can be watched.
    if (random.Value() >= chance) return false;
    if (!boost.WatchVideo(*player, clock.Now())) return false;
    ++result.BoostVideos;
    return true;
}

void Bot::StartSession() {
    // The length is drawn between the two limits: 300 and 900 with a draw of 0.5 give 600 seconds.
    // After the end of the game it is fixed and uses no draw. The castle visit below counts
    // towards the session, since the end is set first.
    sessionEnd =
        active + (result.ReachedEnd ? options.AfterEndSessionSeconds
                                    : options.SessionMinSeconds +
                                          random.Value() * (options.SessionMaxSeconds - options.SessionMinSeconds));
    ++result.Sessions;
    idleSince = active;
    waitReason.clear();
    MaybeWatchBoost(options.BoostChancePerSession);
    if (player->IsCastleOpened && !player->CurrentLocationIsCastle()) VisitCastle();
}

void Bot::TakeBreak() {
    FlushWait();
    // Quitting: the screen is torn down (the leave time stamped) and the player saved.
    LeaveScreen();
    // The timestamp is taken before the clock jumps, so it marks the moment of leaving.
    player->LastSaveTimestamp = clock.Now();
    const double absence =
        options.AbsenceMinSeconds + random.Value() * (options.AbsenceMaxSeconds - options.AbsenceMinSeconds);
    // Just the clock moves: `active` stays as it is, so the absence is not counted as played time.
    clock.Advance(absence);
    timers->OnApplicationFocus(true);
    EnterScreen();
    StartSession();
}

// Opens the record that FlushWait and EndLevel later find as the last one in the list. It must
// follow the screen change, so that village and level are the new ones.
void Bot::BeginLevel() {
    LevelRecord record;
    const Location* location = Current();
    record.Village = location ? location->Id : player->CurrentLocationId;
    record.Level = location ? location->Level : 0;
    record.StartActive = active;
    record.StartWall = Wall();
    result.Levels.push_back(std::move(record));
    idleSince = active;
    waitReason.clear();
}

void Bot::EndLevel(bool completed) {
    if (result.Levels.empty()) return;
    // Closes the running wait while this level's record is still the last one.
    FlushWait();
    LevelRecord& record = result.Levels.back();
    record.ActiveSeconds = active - record.StartActive;
    record.WallSeconds = Wall() - record.StartWall;
    record.Completed = completed;
    if (Location* location = Current()) {
        const ResourceList net = IncomePerMinute(*balance, *location);
        for (const auto& item : net) record.IncomePerMinute.Add(item.Type, item.Value);
    }
    record.Boosted = BoostModel::IsRunning(*player);
    record.GoldPerDay = GoldPerDay(*balance, *player);
}

// A round without result leaves the wait running and updates its reason, if there is one. A useful
// round ends the wait at the moment its decision began.
void Bot::NoteWait(bool useful, const std::string& waitingFor) {
    if (!useful) {
        if (!waitingFor.empty()) waitReason = waitingFor;
        return;
    }
    FlushWait(decisionStart);
}

void Bot::FlushWait(double until) {
    // Past the end there are no levels left to wait in.
    if (!result.Levels.empty() && !result.ReachedEnd) {
        LevelRecord& record = result.Levels.back();
        const double wait = until - idleSince;
        if (wait > record.LongestWait) {
            record.LongestWait = wait;
            record.LongestWaitWhat = waitReason.empty() ? "nothing in particular" : waitReason;
        }
    }
    // The next wait starts at `active` and not at `until`, which leaves out what the decision
    // itself took. If a wait began at 100 and a decision at 160 made a 40-second trip, 60 seconds
    // are recorded and the next wait starts at 200. After a level change `until` can lie before
    // `idleSince`; the negative result is then not a longest wait.
    idleSince = active;
    waitReason.clear();
}

std::string Bot::OpenQuestsText(const std::vector<Goal>& goals) const {
    std::string text;
    for (const auto& goal : goals) {
        if (!text.empty()) text += "; ";
        text += goal.QuestId + " (" + goal.What + (goal.Note.empty() ? "" : ", " + goal.Note) + ")";
    }
    return text;
}

// Checks run from the most definite finding to the least, and the first that fits ends the run.
// The later ones rely on `watch`, which judges how long a state has lasted, so a passing shortage
// is not reported at once.
void Bot::CheckDeadEnds(const std::vector<Goal>& goals) {
    if (result.ReachedEnd) return;
    for (const auto& goal : goals) {
        if (!goal.Unreachable.empty()) {
            Fail("never completes", goal.QuestId, goal.What + ": " + goal.Unreachable);
            return;
        }
    }
    if (!goals.empty() && watch.Stalled()) {
        Fail("stuck", goals.front().QuestId,
             "no quest progress for " + DeadEndWatch::Duration(watch.SinceProgress()) + (sessions ? "" : " of play") +
                 "; waiting for " + (waitReason.empty() ? "nothing in particular" : waitReason) +
                 "; open quests: " + OpenQuestsText(goals));
        return;
    }
    std::vector<std::string> withoutIncome;
    const Goal* starving = nullptr;
    for (const auto& goal : goals) {
        if (!goal.Next) continue;
        for (const auto& item : goal.Next->Price) {
            if (EqualsIgnoreCase(item.Type, "time") || item.Value <= player->Wallet.Get(item.Type)) continue;
            // A shortage matters when neither the income nor playing can fill it.
            if (income.Get(item.Type) > 0.0f || EarnedByPlaying(item.Type)) continue;
            withoutIncome.push_back(ToLowerInvariant(item.Type));
            if (!starving) starving = &goal;
        }
    }
    // The watch is asked even with an empty list, so it also learns of rounds in which nothing is
    // missing. The message names the first goal that lacks something, though the list may hold
    // resources of several.
    if (const auto seconds = watch.WithoutIncome(withoutIncome); seconds && starving) {
        Fail("price out of reach", starving->QuestId,
             starving->Next->Describe() + " costs " + PriceText(starving->Next->Price) + "; the wallet holds " +
                 PriceText([&] {
                     // Shows the stock of the priced resources in the same form as the price.
                     // PriceText drops amounts of zero, so an empty wallet reads "nothing".
                     ResourceList held;
                     for (const auto& item : starving->Next->Price) {
                         if (!EqualsIgnoreCase(item.Type, "time")) held.Add(item.Type, player->Wallet.Get(item.Type));
                     }
                     return held;
                 }()) +
                 " and nothing has earned the missing part for " + DeadEndWatch::Duration(*seconds));
        return;
    }
    if (Location* location = Current()) {
        if (const auto resource = watch.StuckNegative(location->Wallet)) {
            Fail("negative purse", goals.empty() ? "" : goals.front().QuestId,
                 *resource + " has stayed below zero (" + Amount(location->Wallet.Get(*resource)) +
                     ") without recovering; income " + Amount(income.Get(*resource)) + "/min");
        }
    }
}

void Bot::Fail(const std::string& kind, const std::string& quest, const std::string& message) {
    // The first dead end is kept; later ones are consequences or chance and must not overwrite it.
    if (result.Dead) return;
    DeadEnd dead;
    dead.Kind = kind;
    // Run can fail before a player exists, when the game data has no village. Village and level
    // then keep their defaults, and since no level has begun, EndLevel below is not reached.
    if (player) {
        if (Location* location = player->CurrentLocation()) {
            dead.Village = location->Id;
            dead.Level = location->Level;
        }
    }
    dead.Quest = quest;
    dead.Message = message;
    result.Dead = dead;
    // The level in progress still gets its times and income, marked as not completed. A record
    // that was already closed as completed is left alone.
    if (!result.Levels.empty() && !result.Levels.back().Completed) EndLevel(false);
    finished = true;
}

}  // namespace cv::playthrough
