#pragma once
// How the bot plays: its seed, its cadences, how long it sits and stays away, and how long it
// waits without progress before it calls a dead end.
#include <cstdint>

#include "loot_model.h"

namespace cv::playthrough {

struct BotOptions {
    std::uint64_t Seed = 1;

    float Frame = 0.25f;       // seconds per simulated frame (the quarter-second cadence)
    double DecideEvery = 4.0;  // seconds between two decisions

    // Villages from this position of the play order on are played in sessions with absences in
    // between; the ones before it in one sitting.
    int SessionsFromVillage = 2;
    double SessionMinSeconds = 20 * 60;
    double SessionMaxSeconds = 40 * 60;
    double AbsenceMinSeconds = 2 * 3600;
    double AbsenceMaxSeconds = 8 * 3600;

    // Dead ends: no quest progress for this long (active play in one sitting, wall-clock time
    // with absences); a price's resource without income, or a purse below zero that does not
    // recover, for this long.
    double StallActiveSeconds = 4 * 3600;
    double StallWallSeconds = 3 * 86400;
    double StuckResourceActiveSeconds = 30 * 60;
    double StuckResourceWallSeconds = 86400;

    // After the last level of the last village: the castle is played this much longer, in short
    // sessions (a castle visit and a look at the village).
    double AfterEndSeconds = 3 * 86400;
    double AfterEndSessionSeconds = 5 * 60;
    // The bot gives up when the whole game has not been finished within this much game time.
    double GiveUpWallSeconds = 60.0 * 86400;
    // A quest counting castle gold sends the bot to the castle this often.
    double CastleForGoldSeconds = 10 * 60;

    // A quest target further away than this (at the current income) no longer holds its
    // resources back from production upgrades.
    double ReserveGiveUpSeconds = 5 * 60;

    double BoostChancePerSession = 0.5;         // watch a boost video at the start of a session
    double BoostEveryActiveSeconds = 30 * 60;   // ... and this often during one long sitting
    double AwayVideoChance = 0.5;               // claim away earnings with the video multiplier
    int BoostSteps = 4;                         // step marks of the boost window
    double CastleEveryActiveSeconds = 30 * 60;  // castle visits when not playing in sessions

    // Time spent on the mini-games, which counts as active play.
    double MineSecondsPerHit = 2.0;
    double LootSecondsPerPlace = 12.0;
    double TripOverheadSeconds = 10.0;
    double CastleVisitSeconds = 60.0;

    LootOptions Loot;
};

}  // namespace cv::playthrough
