#pragma once
// The tutorial as it steers a new player: the sawmill and house lists of the first village,
// which shield the rest of the screen until their building steps are done (and top the wheat
// up to 100 on the way), the trips the loot, mine and castle lists send the player on once, and
// the castle list's 100 gold.
#include <optional>
#include <string>

#include "economy/game_data.h"
#include "economy/player.h"
#include "purchases.h"

namespace cv::playthrough {

struct TutorialAsk {
    bool Shielding = false;  // a list runs: the quest bar and the other buttons are out of reach
    std::optional<Purchase> Next;
    bool AssignSawmill = false;
    std::string What;         // the step, for the report
    std::string Unreachable;  // the step asks for something the rules do not offer
};

class TutorialModel {
  public:
    // The village screen has loaded: the lists whose trigger holds start from their first step.
    void OnScreenLoad(Player& player);
    // What the running list asks for now; advances the list past steps whose condition holds.
    TutorialAsk Current(Player& player, Location& location, const LocationInfo& info);
    // The player leaves the list behind (the game restarted while it was stuck).
    void Abandon();

    // One-off trips the lists point at; each is handed out once.
    bool TakeLootTrip(const Player& player);
    bool TakeMineTrip(const Player& player);
    bool TakeCastleTrip(const Player& player, const Balance& balance);
    // The castle list's gift when the castle is entered the first time; returns the gold given.
    float OnCastleEntered(Player& player);

  private:
    enum class List { None, Sawmill, House };
    void StartHouseListIfDue(Player& player);

    List running = List::None;
    int step = 0;
    bool wheatGiven = false;
    bool lootDone = false;
    bool mineDone = false;
    bool goCastleDone = false;
    bool castleDone = false;
};

}  // namespace cv::playthrough
