/*
 * Follows two scripted lists, one for the sawmill and one for the house, as a small state machine
 * held in the running list and its step. A screen load picks the list, and Current then walks past
 * steps already fulfilled and returns what the first open one asks for. Finishing the sawmill list
 * hands over to the house list if that is due. The trips and the castle gift stand apart from the
 * lists, each behind its own flag so that it happens once per model.
 */
#include "tutorial_model.h"

#include "economy/building_helper.h"

namespace cv::playthrough {

namespace {

// Searches the player's current location, while Current also gets a location as an argument; the
// two must be the same, or the level checks read another building.
LocationSlot* Slot(Player& player, const char* id) {
    Location* location = player.CurrentLocation();
    return location ? location->GetSlot(id) : nullptr;
}

// A missing slot gives 0 just like an unbuilt one, so callers that care test the slot first.
int RankOf(Player& player, const char* id) {
    LocationSlot* slot = Slot(player, id);
    return slot ? slot->Building->Rank() : 0;
}

bool Constructing(Player& player, const char* id) {
    LocationSlot* slot = Slot(player, id);
    return slot && slot->Building->BuildTimerValue > 0.0f;
}

// The level stored in the first entry of the building's upgrade list.
float FirstUpgradeLevel(Player& player, const char* id) {
    LocationSlot* slot = Slot(player, id);
    if (!slot || slot->Building->Upgrades().Count() == 0) return 0.0f;
    return slot->Building->Upgrades()[0].Value;
}

const BuildingUpgradeInfo* MainUpgrade(const BuildingInfo& info) {
    for (const auto& upgrade : info.Upgrades) {
        if (upgrade.IsMain) return &upgrade;
    }
    return nullptr;
}

// The main upgrade button of the slot's window, as a step.
Step MainUpgradeStep(Player& player, Location& location, const LocationInfo& info, LocationSlot& slot) {
    Step step;
    const BuildingInfo* buildingInfo = slot.Building->Info();
    const BuildingUpgradeInfo* main = buildingInfo ? MainUpgrade(*buildingInfo) : nullptr;
    if (!main) {
        step.Unreachable = slot.Id + " has no main upgrade";
        return step;
    }
    // Aims one level above the present one, so each call asks for a single level until the list's
    // own check is met.
    return StepTowardUpgrade(player, location, info, slot, main->Id,
                             BuildingHelper::GetUpgradeLevelIndex(*slot.Building, *buildingInfo, main->Id) + 1);
}

// The waiting flag is not carried over: a step that waits leaves an ask with neither purchase nor
// reason.
void Fill(TutorialAsk& ask, const Step& step) {
    ask.Next = step.Next;
    ask.Unreachable = step.Unreachable;
}

}  // namespace

// Each load starts again from step 0, which loses nothing because Current skips what is already
// done. A sawmill that is built or under construction leads to the house check instead.
void TutorialModel::OnScreenLoad(Player& player) {
    running = List::None;
    step = 0;
    if (!player.CurrentLocationIsFirst() || player.CurrentLocationIsCastle()) return;
    if (Slot(player, "sawmill_1") && RankOf(player, "sawmill_1") == 0 && !Constructing(player, "sawmill_1")) {
        running = List::Sawmill;
        return;
    }
    StartHouseListIfDue(player);
}

void TutorialModel::StartHouseListIfDue(Player& player) {
    running = List::None;
    step = 0;
    if (Slot(player, "house_1") && RankOf(player, "house_1") <= 1 && !Constructing(player, "house_1")) {
        running = List::House;
    }
}

void TutorialModel::Abandon() {
    running = List::None;
    step = 0;
}

TutorialAsk TutorialModel::Current(Player& player, Location& location, const LocationInfo& info) {
    TutorialAsk ask;
    // Each pass either returns, leaves the loop or moves forward. Running through both lists takes
    // eight passes, so the limit of 16 is not reached in normal play.
    for (int guard = 0; guard < 16 && running != List::None; ++guard) {
        ask = TutorialAsk();
        ask.Shielding = true;
        if (running == List::Sawmill) {
            LocationSlot* sawmill = location.GetSlot("sawmill_1");
            if (!sawmill) {
                Abandon();
                break;
            }
            Building& building = *sawmill->Building;
            if (step == 0) {
                ask.What = "tutorial: build sawmill_1";
                // A started construction already fulfils this step; the next one carries no
                // purchase and holds until the rank appears.
                if (building.Rank() > 0 || building.BuildTimerValue > 0.0f) {
                    ++step;
                    continue;
                }
                Fill(ask, StepTowardRank(player, location, info, *sawmill, 1));
            } else if (step == 1) {
                ask.What = "tutorial: sawmill_1 being built";
                if (building.Rank() > 0) {
                    ++step;
                    continue;
                }
            } else if (step == 2) {
                ask.What = "tutorial: a worker for sawmill_1";
                if (building.Workers() > 0) {
                    ++step;
                    continue;
                }
                ask.AssignSawmill = true;
            } else if (step == 3) {
                ask.What = "tutorial: sawmill_1 upgrade level 5";
                // Levels are stored as floats, so the test sits halfway: 4 stays here and 5
                // passes.
                if (FirstUpgradeLevel(player, "sawmill_1") > 4.5f) {
                    ++step;
                    continue;
                }
                Fill(ask, MainUpgradeStep(player, location, info, *sawmill));
            } else if (step == 4) {
                ask.What = "tutorial: sawmill_1 rank 2";
                if (building.Rank() > 1) {
                    // This resets the step and picks the next list; if the house is not due,
                    // nothing is running and the loop ends.
                    StartHouseListIfDue(player);
                    continue;
                }
                // With a build timer target set, the ask names no purchase and just holds until
                // rank 2 is reached.
                if (building.BuildTimerTarget() <= 0.0f) Fill(ask, StepTowardRank(player, location, info, *sawmill, 2));
            }
        } else {
            LocationSlot* house = location.GetSlot("house_1");
            if (!house) {
                Abandon();
                break;
            }
            Building& building = *house->Building;
            if (step == 0) {
                ask.What = "tutorial: house_1 rank 2";
                if (building.Rank() > 1 || building.BuildTimerValue > 0.0f) {
                    ++step;
                    continue;
                }
                Fill(ask, StepTowardRank(player, location, info, *house, 2));
            } else if (step == 1) {
                ask.What = "tutorial: house_1 being ranked up";
                if (building.Rank() > 1) {
                    ++step;
                    continue;
                }
            } else if (step == 2) {
                ask.What = "tutorial: house_1 upgrade level 2";
                // Asking for the current step changes the wallet here. A player with 30 wheat gets
                // 70, one with 130 gets none, and either way the flag stops a second gift after a
                // reload.
                if (!wheatGiven) {
                    // The list tops the wheat up to 100 for the upgrade it points at.
                    const float wheat = player.Wallet.Get("wheat");
                    if (wheat < 100.0f) player.Wallet.Add("wheat", 100.0f - wheat);
                    wheatGiven = true;
                }
                if (FirstUpgradeLevel(player, "house_1") > 1.5f) {
                    Abandon();
                    break;
                }
                Fill(ask, MainUpgradeStep(player, location, info, *house));
            }
        }
        return ask;
    }
    // A list that ended inside the loop leaves a half-filled ask behind; returning an empty one
    // keeps its shielding from lasting.
    return running == List::None ? TutorialAsk() : ask;
}

// The flag is set only once the conditions hold, so this can be polled freely and answers true a
// single time.
bool TutorialModel::TakeLootTrip(const Player& player) {
    if (lootDone || player.CurrentLocationId != "village_2" || !player.IsLootOpened) return false;
    lootDone = true;
    return true;
}

bool TutorialModel::TakeMineTrip(const Player& player) {
    if (mineDone || player.CurrentLocationId != "village_2") return false;
    Location* location = const_cast<Player&>(player).CurrentLocation();
    LocationSlot* excavation = location ? location->GetSlot("excavation_1") : nullptr;
    // The trip stays available until the excavation has been built.
    if (!excavation || excavation->Building->Rank() <= 0) return false;
    mineDone = true;
    return true;
}

bool TutorialModel::TakeCastleTrip(const Player& player, const Balance& balance) {
    if (goCastleDone || player.CurrentLocationId != "village_3" || !balance.Castle) return false;
    goCastleDone = true;
    return true;
}

// Returns the gold granted, or 0 when there is none. The flag is set after the throne slot is
// found, so an entry without it leaves the gift for later.
float TutorialModel::OnCastleEntered(Player& player) {
    if (castleDone || !player.CurrentLocationIsCastle()) return 0.0f;
    Location* castle = player.CurrentLocation();
    if (!castle || !castle->GetSlot("castleThrone")) return 0.0f;
    castleDone = true;
    player.Wallet.Add("Gold", 100.0f);
    return 100.0f;
}

}  // namespace cv::playthrough
