/*
 * Gives the developer buttons their effects: filling the purse, moving the clock, switching
 * language, saving and opening scenes. AddDeveloperButtons binds small handlers that look up the
 * player or scene when pressed, so the buttons can be added before a save is loaded. Refusals are
 * logged as warnings. The clock offset is the one piece of state kept here, shared by the three
 * clock functions.
 */
#include "shell/dev_actions.h"

#include <string>

#include "common/format.h"
#include "common/log.h"
#include "economy/player.h"
#include "engine/scene/scene_manager.h"
#include "localisation/language.h"
#include "localisation/localizator.h"
#include "persistence/game_clock.h"
#include "persistence/save_controller.h"
#include "shell/game_save_controller.h"
#include "shell/scene_switcher.h"
#include "shell/tovrik_gameplay_test_suite.h"

namespace cv::dev {
namespace {

std::int64_t clockOffset = 0;

Player* RunningPlayer() {
    // Asked first, so that the save controller's instance is not requested before the game has
    // started it.
    if (!GameSaveControllerStarted()) return nullptr;
    SaveController* save = SaveController::Instance();
    return save != nullptr ? save->Player() : nullptr;
}

void GiveResource(std::string_view resource, float amount) {
    Player* player = RunningPlayer();
    if (player == nullptr) {
        Log::Warning("Developer: no player is loaded yet.");
        return;
    }
    if (AddResource(*player, resource, amount)) {
        Log::Info(Format("Developer: +{0} {1}", amount, resource));
    } else {
        Log::Warning(Format("Developer: {0} goes to a village's purse; enter a village first.", resource));
    }
}

void OpenScene(const char* scene) {
    if (!SceneManager::Main().IsRegistered(scene)) {
        Log::Warning(Format("Developer: there is no scene \"{0}\" in this build.", scene));
        return;
    }
    SceneSwitcher::Load(scene, true);
}

}  // namespace

bool AddResource(Player& player, std::string_view resource, float amount) {
    Wallet& wallet = player.Wallet;
    // Resources that belong to no village, and village resources while a village is already
    // linked, go straight through the wallet.
    if (!Wallet::IsResourceLocation(resource) || wallet.CurrentLocation() != nullptr) {
        wallet.Add(resource, amount);
        return true;
    }
    Location* village = player.GetLocation(player.CurrentLocationId);
    if (village == nullptr) return false;
    // Linked only for this one addition, so the change notice still goes out.
    wallet.SetLocation(village);
    wallet.Add(resource, amount);
    // This branch is reached only with no village linked, so null restores the wallet's earlier
    // state.
    wallet.SetLocation(nullptr);
    return true;
}

std::int64_t AdvanceGameClock(std::int64_t seconds) {
    clockOffset += seconds;
    const std::int64_t offset = clockOffset;
    // The new clock replaces the old one instead of wrapping it, hence the running total: two
    // moves of 3600 give one clock 7200 seconds ahead. The device time is read at each call, so
    // the clock keeps ticking.
    SaveController::SetClock([offset] { return DeviceTimestamp() + offset; });
    return clockOffset;
}

std::int64_t GameClockOffset() {
    return clockOffset;
}

void ResetGameClock() {
    clockOffset = 0;
    // Clearing the total matters as much as the clock; otherwise the next move would start from
    // the old offset.
    SaveController::SetClock({});
}

void ChooseLanguage(LanguageChoice choice) {
    switch (choice) {
        case LanguageChoice::Device:
            Localizator::LocalizatorSetDefault();
            break;
        case LanguageChoice::English:
            Localizator::LocalizatorSetEnglish();
            break;
        case LanguageChoice::Russian:
            Localizator::LocalizatorSetRussian();
            break;
    }
    // The language is read back after the switch, so the log names what the localizer settled on,
    // also for the device choice.
    Log::Info(Format("Developer: language is now {0}.", LanguageName(Localizator::Language())));
}

bool SaveNow() {
    if (!GameSaveControllerStarted()) return false;
    SaveController* save = SaveController::Instance();
    if (save == nullptr || save->Player() == nullptr) return false;
    save->Save();
    // Read after Save, so it tells of this attempt and not an earlier one.
    return !save->LastSaveFailed();
}

void AddDeveloperButtons(TovrikGameplayTestSuite& suite) {
    suite.AddButton("Purse", "+1000 wood", [] { GiveResource("wood", 1000.0f); });
    suite.AddButton("Purse", "+1000 stone", [] { GiveResource("stone", 1000.0f); });
    suite.AddButton("Purse", "+100 gems", [] { GiveResource("gem", 100.0f); });
    suite.AddButton("Purse", "+500 gold", [] { GiveResource("gold", 500.0f); });
    suite.AddButton("Clock", "+1 hour", [] {
        const std::int64_t total = AdvanceGameClock(3600);
        // The whole offset is shown, in full hours: three presses from zero log 3, and an offset
        // of 5400 seconds would show as 1.
        Log::Info(Format("Developer: game clock moved forward by 1 h (now {0} h ahead).", total / 3600));
    });
    suite.AddButton("Game", "Save now", [] {
        if (SaveNow()) {
            Log::Info("Developer: saved.");
        } else {
            Log::Warning("Developer: nothing was saved (no loaded player, or the save failed).");
        }
    });
    suite.AddButton("Language", "Device language", [] { ChooseLanguage(LanguageChoice::Device); });
    suite.AddButton("Language", "English", [] { ChooseLanguage(LanguageChoice::English); });
    suite.AddButton("Language", "Русский", [] { ChooseLanguage(LanguageChoice::Russian); });
    suite.AddButton("Game", "Widget gallery", [] { OpenScene("gallery"); });
    suite.AddButton("Game", "Village", [] { OpenScene("Location"); });
}

}  // namespace cv::dev
