#pragma once
// The developer overlay, present only when the game runs with --dev: a frame-rate line and a
// bug button in the corner, and a popup (the bug button, F1, or the village screen's cheats
// button) with tabs of named buttons and the latest log lines. It registers itself as the
// TovrikGameplayTestSuite instance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/fps_counter.h"
#include "shell/tovrik_gameplay_test_suite.h"

namespace cv {

class Node;
class ShellButton;
class Text;

class DevOverlay : public TovrikGameplayTestSuite {
  public:
    static constexpr int SortingOrder = 2000;
    static constexpr std::size_t ConsoleLines = 14;
    static constexpr std::string_view ToggleKey = "F1";

    // Makes the overlay in the kept scene, with the game's developer buttons.
    static DevOverlay* Create();

    void ShowPopup() override;
    void HidePopup() override;
    void TogglePopup();
    // A key press from the platform (its key name, "F1"); true when the overlay used it.
    bool HandleKey(std::string_view keyName);

    const std::string& CurrentTab() const { return currentTab; }
    void SelectTab(const std::string& tabName);
    const FpsCounter& Fps() const { return fps; }
    // The console's lines as shown, oldest first.
    std::vector<std::string> ConsoleText() const;

  protected:
    void Awake() override;
    void Update(float dt) override;
    void OnTabsChanged() override;

  private:
    void Build();
    void RebuildTabs();
    void RefreshConsole(bool force);

    Node* popup = nullptr;
    Node* tabStrip = nullptr;
    Node* buttonGrid = nullptr;
    Text* fpsCorner = nullptr;
    Text* fpsHeader = nullptr;
    std::vector<Text*> consoleLines;
    std::string currentTab;
    FpsCounter fps;
    std::size_t consoleSeenSize = 0;
    std::string consoleSeenLast;
    std::uint64_t lastToggleFrame = 0;
};

}  // namespace cv
