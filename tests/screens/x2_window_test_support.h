/*
 * Builds the boost window on a registered scene and gives tests short readers for what it shows
 * and what the player holds. SetUp enters the village, creates the timer system, then loads the
 * scene, whose builder fills in the window pointer. Tests call Open to show the window for the
 * current save, and change the boost through StartBoost or a video. The readers go straight to the
 * window's wiring, the player's timers and the stored save text, so a Step is needed wherever a
 * change reaches the window only on its next update.
 */
#pragma once
// The boost window on a real player in village 1, with the shipped timers running, on a screen of
// its own.
#include <string>

#include "economy/timer_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/village_test_support.h"
#include "shell/game_save_controller.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/x2_window_view.h"
#include "village/windows/x2_window_view_builder.h"

namespace cv::test {

class X2WindowWorld : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        Enter("village_1");
        TimerController::Create(*balance);
        // The builder runs on each load of "BoostScreen", so loading that scene again builds a new
        // window and repoints the member.
        SceneManager::Main().Register("BoostScreen", [this](Scene& scene) {
            Node* canvas = ui::MakeCanvas(scene, "WindowsCanvas", 20);
            window = BuildX2WindowView(canvas);
        });
        SceneManager::Main().LoadScene("BoostScreen");
        SceneManager::Main().LoadPendingNow();
        Step();
    }

    void Open() {
        window->Show(GameSaveController());
        Step();
    }

    Node* Named(const std::string& name) const { return window->node()->Find(name); }
    std::string ProgressText() const { return window->Wiring().progressValue->GetText(); }
    float Fill() const { return window->Wiring().progress->FillAmount(); }
    HoldableButton* AdsButton() const { return window->Wiring().adsButton; }
    bool Shown(const std::string& name) const {
        const Node* n = Named(name);
        return n != nullptr && n->ActiveInHierarchy();
    }
    // How many step marks show, and that they are the first ones.
    int StepsShown() const {
        // Counts the lit marks from the start, then looks for a lit one further on. Marks on, off,
        // on give shown = 1, and the third mark turns the answer into -1, which matches no
        // expected count.
        int shown = 0;
        for (Node* mark : window->Wiring().stepsDone) {
            if (!mark->ActiveInHierarchy()) break;
            ++shown;
        }
        for (std::size_t i = static_cast<std::size_t>(shown); i < window->Wiring().stepsDone.size(); ++i) {
            if (window->Wiring().stepsDone[i]->ActiveInHierarchy()) return -1;  // a gap
        }
        return shown;
    }

    // Passing false means the timer is not created, so null tells a test that no boost exists.
    Timer* Boost() const { return player->GetTimer("ads_x2", false); }
    // A running boost of `steps` one-hour steps with `elapsed` seconds gone, bound to its record.
    Timer* StartBoost(float steps, float elapsed) {
        // Binding the record by hand lets Show compute the countdown at once, with no Step that
        // would move the elapsed time.
        Timer* timer = player->GetTimer("ads_x2", true);
        timer->DurationScale = steps;
        timer->Time = elapsed;
        for (const auto& info : balance->Timers) {
            if (info->Id == "ads_x2") timer->Info = info;
        }
        return timer;
    }
    float ProductionFactor() const { return player->Multipliers.GetMultiplierValueFor("sawmill/production"); }
    bool SavedWithBoost() const {
        // No stored save counts as not saved.
        const auto text = StoredText();
        return text && text->find("\"ads_x2\"") != std::string::npos;
    }

    X2WindowView* window = nullptr;
};

}  // namespace cv::test
