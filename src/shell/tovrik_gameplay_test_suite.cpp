/*
 * Keeps one overlay reachable through a shared reference and holds its tabs of named callbacks.
 * Register publishes an overlay in place of any earlier one, and OnDestroy withdraws it. AddButton
 * fills the tabs that Press later searches by name.
 */
#include "shell/tovrik_gameplay_test_suite.h"

#include "common/log.h"

namespace cv {

TovrikGameplayTestSuite* TovrikGameplayTestSuite::Instance() {
    TovrikGameplayTestSuite* live = instance.Get();
    if (live == nullptr) Log::Warning("TovrikGameplayTestSuite: plugin isn't initialized.");
    return live;
}

void TovrikGameplayTestSuite::ShowPopup() {
    popupShown = true;
}

void TovrikGameplayTestSuite::HidePopup() {
    popupShown = false;
}

void TovrikGameplayTestSuite::AddButton(const std::string& tabName, const std::string& buttonName,
                                        std::function<void()> buttonCallback) {
    Tab* tab = nullptr;
    for (Tab& t : tabs) {
        if (t.Name == tabName) tab = &t;
    }
    if (tab == nullptr) {
        tabs.push_back({tabName, {}});
        // Taken after the push, which may move the tabs in memory.
        tab = &tabs.back();
    }
    tab->Buttons.push_back({buttonName, std::move(buttonCallback)});
    OnTabsChanged();
}

bool TovrikGameplayTestSuite::Press(const std::string& tabName, const std::string& buttonName) {
    for (const Tab& t : tabs) {
        if (t.Name != tabName) continue;
        for (const Button& b : t.Buttons) {
            if (b.Name != buttonName) continue;
            // A copy: the callback may add buttons.
            const std::function<void()> callback = b.Callback;
            if (callback) callback();
            // Leaves at once, since a callback that adds buttons may invalidate t and b; an empty
            // callback still counts as pressed.
            return true;
        }
    }
    return false;
}

void TovrikGameplayTestSuite::Register() {
    instance = Ref<TovrikGameplayTestSuite>(this);
}

void TovrikGameplayTestSuite::OnDestroy() {
    // A replaced overlay must not unregister its successor.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace cv
