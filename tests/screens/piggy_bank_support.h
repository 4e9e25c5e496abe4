#pragma once
// The away-earnings window on a screen of its own, over the shipped game data and a fresh player
// in the first village, with a game clock the test moves and the resource bars the claimed
// amounts fly to.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/away_earnings_report.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_canvas.h"
#include "village/windows/piggy_bank_resource.h"
#include "village/windows/piggy_bank_view.h"
#include "village/windows/piggy_bank_view_builder.h"
#include "village_test_support.h"

namespace cv::test {

class PiggyBankWorld : public VillageWorld {
  protected:
    std::int64_t clock = FixedClock;

    void SetUp() override {
        VillageWorld::SetUp();
        SaveController::SetClock([this] { return clock; });
        Enter("village_1");
        SceneManager::Main().Register("PiggyScreen", [this](Scene& scene) {
            Node* canvas = ui::MakeCanvas(scene, "WindowsCanvas", 20);
            view = BuildPiggyBankView(canvas);
        });
        SceneManager::Main().Register("Elsewhere", [](Scene& scene) { scene.CreateNode("Nothing"); });
        SceneManager::Main().LoadScene("PiggyScreen");
        SceneManager::Main().LoadPendingNow();
        ResourcesCanvas::Ensure(balance);
        Step();
    }

    // Fills the window with the list and shows it, as the screen does after its title card.
    void Offer(const char* list, std::int64_t away = 3600, const AwayEarningsReport* account = nullptr) {
        const ResourceList offer(KeyValueList::Parse(list));
        view->Show(*balance, &offer, player, away, account);
        view->SetVisible(true);
        StepFor(0.5);  // the entrance has settled where the taps land
    }

    // The screen goes, as on any change of scene.
    void Leave() {
        SceneManager::Main().LoadScene("Elsewhere");
        SceneManager::Main().LoadPendingNow();
        Step();
        view = nullptr;
    }

    // A value of the shipped globals, replaced (or added).
    void SetGlobal(const std::string& key, float value) {
        for (KeyValueItem& item : loaded.Balance->Globals) {
            if (item.Type == key) {
                item.Value = value;
                return;
            }
        }
        loaded.Balance->Globals.Add(key, value);
    }

    Node* Find(const std::string& name) const { return view->node()->Find(name); }
    std::string TextOf(const std::string& name) const {
        Node* n = Find(name);
        Text* text = n != nullptr ? n->GetComponentInChildren<Text>(true) : nullptr;
        return text != nullptr ? text->GetText() : std::string("<none>");
    }
    HoldableButton* Button(const std::string& name) const {
        Node* n = Find(name);
        return n != nullptr ? n->GetComponent<HoldableButton>() : nullptr;
    }
    std::vector<PiggyBankResource*> ShownRows() const {
        std::vector<PiggyBankResource*> shown;
        for (PiggyBankResource* row : view->Rows()) {
            if (row->node()->ActiveSelf()) shown.push_back(row);
        }
        return shown;
    }

    PiggyBankView* view = nullptr;
};

}  // namespace cv::test
