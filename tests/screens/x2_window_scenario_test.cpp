// The boost scenario script played in-process on the village screen, with the boost window wired
// to the screen's boost button the way the screen wires it (the screen's own window when it
// builds one). CTest plays the same script against the game binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/timer_controller.h"
#include "engine/ui/layout_rebuilder.h"
#include "screens/location_screen_support.h"
#include "shell/game_save_controller.h"
#include "shell/scenario/scenario_runner.h"
#include "shell/scenario/scenario_script.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/x2_window_view.h"
#include "village/windows/x2_window_view_builder.h"

namespace cv::test {
namespace {

std::optional<bool> HoldableButtonProbe(const Node& node) {
    const auto* button = node.GetComponent<HoldableButton>();
    if (button == nullptr) return std::nullopt;
    return button->IsInteractable();
}

class X2WindowScenarioTest : public LocationScreen {};

TEST_F(X2WindowScenarioTest, TheBoostScriptHoldsOnTheVillageScreen) {
    InstallAds(0.0f);  // the shipped local service: three-second videos, paid when watched through
    TimerController::Create(*balance);
    Open("village_1");
    if (Named("x2WindowView") == nullptr) {
        Node* button = Named("OnX2Click");
        ASSERT_NE(button, nullptr);
        X2WindowView* window = BuildX2WindowView(Named("WindowsCanvas"));
        button->SetActive(true);
        button->GetComponent<HoldableButton>()->OnClick().Subscribe(
            [window](HoldableButton&) { window->Show(GameSaveController()); });
        LayoutRebuilder::RebuildAll(SceneManager::Main());  // the button row closes up around it
    }

    scenario::Script script;
    std::string error;
    ASSERT_TRUE(
        scenario::LoadScript(std::filesystem::path(CAT_VILLAGE_TEST_DIR) / "scenarios/boost.scenario", script, &error))
        << error;
    scenario::RunnerSettings settings;
    settings.FileName = "boost.scenario";
    settings.Probes.push_back(&HoldableButtonProbe);
    // No window in this test: its frames are not photographed.
    settings.Screenshot = [](const std::string&, std::string*) { return true; };
    scenario::ScenarioRunner runner(std::move(script), std::move(settings));
    runner.Start();
    ASSERT_TRUE(StepUntil([&] { return runner.Finished(); }, 120.0));
    EXPECT_TRUE(runner.Passed()) << runner.Failure();
    EXPECT_EQ(runner.Held(), runner.CommandCount());
}

}  // namespace
}  // namespace cv::test
