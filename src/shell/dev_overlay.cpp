/*
 * Builds the developer popup with its tabs, buttons, frame rate and log console, and keeps it
 * current. Create makes the node tree first and then adds the buttons, because the tab strip and
 * grid must exist before they can be filled. Tabs and buttons are thrown away and rebuilt on each
 * change, while the console reuses a fixed set of labels. Update feeds the frame counter every
 * frame but touches the console only while the popup is shown.
 */
#include "shell/dev_overlay.h"

#include <algorithm>

#include "common/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/dev_actions.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

constexpr Color PopupFill = Color::Rgb(0x2B1D14, 0.94f);
constexpr Color ConsoleFill = Color::Rgb(0x140D09, 0.9f);
// Counted in bytes: a line of Cyrillic letters, two bytes each in UTF-8, is cut after 36 of them.
constexpr std::size_t ConsoleWidthChars = 72;

Color LevelColor(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return Color::Rgb(0xFFD27A);
        case LogLevel::Error:
            return Color::Rgb(0xFF8A7A);
        case LogLevel::Info:
            break;
    }
    // Info shares this colour with any level the switch does not name.
    return Color::Rgb(0xE8E0D6);
}

// Each console row has room for one line, so breaks and tabs become spaces before the length is
// checked.
std::string Clip(const std::string& text) {
    std::string oneLine = text;
    for (char& c : oneLine) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    if (oneLine.size() <= ConsoleWidthChars) return oneLine;
    // Cut on a UTF-8 boundary.
    std::size_t cut = ConsoleWidthChars;
    while (cut > 0 && (static_cast<unsigned char>(oneLine[cut]) & 0xC0) == 0x80) --cut;
    // The byte at cut is the first one dropped. If byte 72 is the second half of a letter, cut
    // moves to 71 and the whole letter goes.
    return oneLine.substr(0, cut) + "...";
}

}  // namespace

DevOverlay* DevOverlay::Create() {
    Node* root = ui::MakeCanvas(SceneManager::Main().KeptScene(), "DevOverlay", SortingOrder);
    auto* overlay = root->AddComponent<DevOverlay>();
    overlay->Build();
    dev::AddDeveloperButtons(*overlay);
    return overlay;
}

void DevOverlay::Awake() {
    Register();
}

// Meant to run once per overlay: a second call would add another set of nodes and append to
// consoleLines again.
void DevOverlay::Build() {
    Node* root = node();

    // Always there in --dev runs: the frame rate and the bug button that opens the popup.
    RectTransform* pill = ui::MakePanel(root, "FpsCorner", {0.0f, 1.0f}, {150.0f, -44.0f}, {260.0f, 58.0f},
                                        Color::Rgb(0x2B1D14, 0.7f), 29.0f);
    fpsCorner = ui::MakeLabel(pill->node(), "Label", "FPS: 0", 32.0f, palette::White);
    ShellButton* bug = MakeShellButton(root, "DevToggle", "", {0.0f, 1.0f}, {80.0f, -140.0f},
                                       {112.0f, 104.0f}, palette::Bark);
    Image* bugIcon = ui::MakeIcon(bug->node()->FindPath("Face"), "Icon", "cheats");
    ui::Place(bugIcon->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f});
    // Capturing this is fine for the buttons here, as they sit below the overlay's own node.
    bug->OnClick.Subscribe([this] { TogglePopup(); });

    RectTransform* panel =
        ui::MakePanel(root, "Popup", {0.5f, 1.0f}, {0.0f, -860.0f}, {1020.0f, 1340.0f}, PopupFill, 40.0f);
    popup = panel->node();
    Text* title =
        ui::MakeLabel(popup, "Title", "Developer", 52.0f, palette::Honey, TextAnchor::MiddleLeft, true);
    ui::Place(title->GetRectTransform(), {0.0f, 1.0f}, {40.0f, -62.0f}, {420.0f, 80.0f}, {0.0f, 0.5f});
    fpsHeader = ui::MakeLabel(popup, "Fps", "FPS: 0", 36.0f, palette::White, TextAnchor::MiddleLeft);
    ui::Place(fpsHeader->GetRectTransform(), {0.0f, 1.0f}, {420.0f, -62.0f}, {260.0f, 60.0f}, {0.0f, 0.5f});
    ShellButton* close = MakeShellButton(popup, "Close", "Close", {1.0f, 1.0f}, {-120.0f, -62.0f},
                                         {190.0f, 90.0f}, palette::Terracotta, 38.0f);
    close->OnClick.Subscribe([this] { HidePopup(); });

    tabStrip = ui::MakeFixed(popup, "Tabs", {0.5f, 1.0f}, {0.0f, -170.0f}, {960.0f, 96.0f})->node();
    // The pivot is at the grid's top edge, so button rows can be placed downwards from it.
    buttonGrid =
        ui::MakeFixed(popup, "Buttons", {0.5f, 1.0f}, {0.0f, -240.0f}, {960.0f, 440.0f}, {0.5f, 1.0f})
            ->node();

    Text* logTitle =
        ui::MakeLabel(popup, "LogTitle", "Log", 36.0f, palette::Honey, TextAnchor::MiddleLeft, true);
    ui::Place(logTitle->GetRectTransform(), {0.0f, 0.0f}, {40.0f, 640.0f}, {300.0f, 56.0f}, {0.0f, 0.5f});
    RectTransform* console =
        ui::MakePanel(popup, "Console", {0.5f, 0.0f}, {0.0f, 320.0f}, {960.0f, 580.0f}, ConsoleFill, 24.0f);
    for (std::size_t i = 0; i < ConsoleLines; ++i) {
        Text* line = ui::MakeLabel(console->node(), "Line", "", 26.0f, LevelColor(LogLevel::Info),
                                   TextAnchor::MiddleLeft);
        line->SetWrap(false);
        // Log text may contain angle brackets; it is shown as written and not read as markup.
        line->SetRichText(false);
        ui::Place(line->GetRectTransform(), {0.0f, 1.0f}, {22.0f, -24.0f - 38.0f * static_cast<float>(i)},
                  {916.0f, 38.0f}, {0.0f, 0.5f});
        // Stored from top to bottom, the order RefreshConsole relies on to put the newest entry
        // last.
        consoleLines.push_back(line);
    }
    popup->SetActive(false);
}

void DevOverlay::ShowPopup() {
    TovrikGameplayTestSuite::ShowPopup();
    if (popup != nullptr) popup->SetActive(true);
    // Selects a tab only when none was chosen, so reopening the popup returns to the last one
    // used.
    if (currentTab.empty() && !Tabs().empty()) SelectTab(Tabs().front().Name);
    // Forced, because Update leaves the console alone while the popup is hidden.
    RefreshConsole(true);
}

void DevOverlay::HidePopup() {
    TovrikGameplayTestSuite::HidePopup();
    if (popup != nullptr) popup->SetActive(false);
}

void DevOverlay::TogglePopup() {
    if (IsPopupShown()) {
        HidePopup();
    } else {
        ShowPopup();
    }
}

bool DevOverlay::HandleKey(std::string_view keyName) {
    if (keyName != ToggleKey) return false;
    // One toggle per frame: a key notice that reaches the overlay twice must not cancel itself.
    if (Time::frameCount != 0 && Time::frameCount == lastToggleFrame) return true;
    lastToggleFrame = Time::frameCount;
    TogglePopup();
    // True means the key was used, which also holds for the ignored repeat above.
    return true;
}

void DevOverlay::SelectTab(const std::string& tabName) {
    currentTab = tabName;
    RebuildTabs();
}

void DevOverlay::OnTabsChanged() {
    // An existing choice is kept when tabs are added; the first tab is taken only when there is
    // none.
    if (currentTab.empty() && !Tabs().empty()) currentTab = Tabs().front().Name;
    RebuildTabs();
}

void DevOverlay::RebuildTabs() {
    // Before Build there is nowhere to put the buttons, so the call does nothing.
    if (tabStrip == nullptr || buttonGrid == nullptr) return;
    for (Node* strip : {tabStrip, buttonGrid}) {
        // Goes from the last child to the first, so the indexes still to come stay valid even if a
        // child leaves the list.
        for (int i = strip->ChildCount() - 1; i >= 0; --i) {
            Node* child = strip->GetChild(i);
            // Hidden at once; the node goes at the end of the frame.
            child->SetActive(false);
            // The tab button just pressed may be among these, with its handler still running;
            // removal at the end of the frame lets that handler finish.
            child->Destroy();
        }
    }
    const auto& tabs = Tabs();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // A copy, since the handlers below outlive this loop and must not refer into the tab list.
        const std::string name = tabs[i].Name;
        const bool selected = name == currentTab;
        ShellButton* tab = MakeShellButton(tabStrip, "Tab " + name, name, {0.0f, 0.5f},
                                           {120.0f + 240.0f * static_cast<float>(i), 0.0f}, {228.0f, 90.0f},
                                           selected ? palette::Honey : palette::Bark, 36.0f);
        tab->OnClick.Subscribe([this, name] { SelectTab(name); });
        if (selected) {
            for (std::size_t b = 0; b < tabs[i].Buttons.size(); ++b) {
                const std::string buttonName = tabs[i].Buttons[b].Name;
                // Two columns, filled row by row: button 3 gets column 1 and row 1, at x 720 and y
                // -188. Steps of 480 and 128 leave gaps of 18 and 16 between the buttons.
                const float col = static_cast<float>(b % 2);
                const float row = static_cast<float>(b / 2);
                ShellButton* button = MakeShellButton(buttonGrid, buttonName, buttonName, {0.0f, 1.0f},
                                                      {240.0f + 480.0f * col, -60.0f - 128.0f * row},
                                                      {462.0f, 112.0f}, palette::Moss, 38.0f);
                button->OnClick.Subscribe([this, name, buttonName] { Press(name, buttonName); });
            }
        }
    }
}

void DevOverlay::Update(float) {
    // Unscaled time keeps the frame rate true when game time is slowed or paused.
    fps.AddFrame(Time::unscaledDeltaTime);
    const std::string line = fps.Line();
    // The text is set only when it differs, as the line often stays the same from frame to frame.
    if (fpsCorner != nullptr && fpsCorner->GetText() != line) fpsCorner->SetText(line);
    if (fpsHeader != nullptr && fpsHeader->GetText() != line) fpsHeader->SetText(line);
    if (IsPopupShown()) RefreshConsole(false);
}

void DevOverlay::RefreshConsole(bool force) {
    const auto& history = Log::History();
    const std::string last = history.empty() ? std::string() : history.back().Text;
    // The history counts as unchanged when both its size and its last text match what was drawn
    // before.
    if (!force && history.size() == consoleSeenSize && last == consoleSeenLast) return;
    consoleSeenSize = history.size();
    consoleSeenLast = last;
    const std::size_t shown = std::min(history.size(), consoleLines.size());
    // The newest entries are shown: with 20 entries and 15 labels, first is 5 and the labels take
    // entries 5 to 19.
    const std::size_t first = history.size() - shown;
    for (std::size_t i = 0; i < consoleLines.size(); ++i) {
        Text* label = consoleLines[i];
        if (i < shown) {
            const LogLine& entry = history[first + i];
            label->SetText(Clip(entry.Text));
            label->SetColor(LevelColor(entry.Level));
        } else {
            // Labels beyond a short history are blanked, so no old text stays behind.
            label->SetText("");
        }
    }
}

// Returns what the labels hold, clipped and as of the last refresh, not the log itself. Blank rows
// are left out, so an empty log message does not appear.
std::vector<std::string> DevOverlay::ConsoleText() const {
    std::vector<std::string> out;
    for (const Text* label : consoleLines) {
        if (!label->GetText().empty()) out.push_back(label->GetText());
    }
    return out;
}

}  // namespace cv
