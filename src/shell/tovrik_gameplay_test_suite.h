#pragma once
// The developer overlay as the game sees it: tabs of named buttons and a popup. There is none
// unless an overlay registers itself (the game does so only when started with --dev); asking
// for the instance then logs a warning and gives null.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class TovrikGameplayTestSuite : public Component {
  public:
    struct Button {
        std::string Name;
        std::function<void()> Callback;
    };
    struct Tab {
        std::string Name;
        std::vector<Button> Buttons;
    };

    // The registered overlay; null (with the warning "TovrikGameplayTestSuite: plugin isn't
    // initialized.") when none is.
    static TovrikGameplayTestSuite* Instance();
    static bool HasInstance() { return instance.Get() != nullptr; }

    // Opens the popup.
    virtual void ShowPopup();
    virtual void HidePopup();
    bool IsPopupShown() const { return popupShown; }

    // Adds a button to a tab; a tab name not seen before makes a new tab at the end.
    void AddButton(const std::string& tabName, const std::string& buttonName,
                   std::function<void()> buttonCallback);
    const std::vector<Tab>& Tabs() const { return tabs; }
    // Runs the named button's callback; false when there is no such button.
    bool Press(const std::string& tabName, const std::string& buttonName);

  protected:
    // Makes this overlay the instance.
    void Register();
    void OnDestroy() override;
    // A button or tab was added.
    virtual void OnTabsChanged() {}

    bool popupShown = false;

  private:
    static inline Ref<TovrikGameplayTestSuite> instance;
    std::vector<Tab> tabs;
};

}  // namespace cv
