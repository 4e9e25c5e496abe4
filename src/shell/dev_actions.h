#pragma once
// What the developer overlay's buttons do, apart from the overlay so tests can run them.
#include <cstdint>
#include <string_view>

namespace cv {

class Player;
class TovrikGameplayTestSuite;

namespace dev {

// Adds to the player's purse. Village resources ("wood", "stone", ...) go to the current
// village's purse, which exists once the village has been entered; false when it does not.
bool AddResource(Player& player, std::string_view resource, float amount);

// Moves the game clock (SaveController::GetTimestamp) forward by `seconds` on top of any
// earlier moves; returns the total offset in seconds.
std::int64_t AdvanceGameClock(std::int64_t seconds);
std::int64_t GameClockOffset();
// Back to the device clock (tests).
void ResetGameClock();

// The language the game shows: the device's, or one chosen for the player (kept in the
// preferences).
enum class LanguageChoice { Device, English, Russian };
void ChooseLanguage(LanguageChoice choice);

// Saves now through the save controller; false when there is none or the save failed.
bool SaveNow();

// Adds the game's developer buttons to an overlay.
void AddDeveloperButtons(TovrikGameplayTestSuite& suite);

}  // namespace dev
}  // namespace cv
