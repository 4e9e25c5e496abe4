#pragma once
// The start-up screen: a sunny sky over green hills with a few cats and cottages, the game's
// name, and a row of paw prints that pulse while the start-up waits. When the save cannot be
// read, the paws give way to a panel that says so, where the save is, and that it was left as
// it was.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace cv {

class Node;
class RectTransform;
class Scene;
class LocalizeText;
class Text;

class StartupView : public Component {
  public:
    static constexpr const char* SaveErrorDetailsKey = "startup_save_error_details";
    static constexpr const char* SaveErrorDetailsEnglish =
        "Your saved game could not be read, so the game stopped here instead of starting over.\n\n"
        "Nothing was changed. Your save is still in\n{0}\n(key \"{1}\"), untouched.\n\n"
        "Keep a copy of that file before trying anything else.";

    // The text of `key` in the player's language, or `english` when the tables lack it.
    void ShowProgress(const std::string& key, const std::string& english);
    // The save at `file` under the preference `key` could not be read.
    void ShowSaveError(const std::string& file, const std::string& key);

    bool IsShowingError() const { return showingError; }
    std::string StatusText() const;
    std::string ErrorText() const;

    // Builds the screen into the scene and returns its view.
    static StartupView* Build(Scene& scene);

  protected:
    void Update(float dt) override;

  private:
    static void Follow(LocalizeText* localized, Text* label, const std::string& key, const std::string& english);

    struct Drifter {
        RectTransform* rect = nullptr;
        float speed = 0.0f;  // canvas units per second
    };
    struct Bobber {
        RectTransform* rect = nullptr;
        float baseY = 0.0f;
        float amplitude = 0.0f;
        float phase = 0.0f;
    };

    Node* paws = nullptr;
    Text* status = nullptr;
    LocalizeText* statusText = nullptr;
    Node* errorPanel = nullptr;
    Text* errorBody = nullptr;
    LocalizeText* errorBodyText = nullptr;
    std::vector<Drifter> drifters;
    std::vector<Bobber> bobbers;
    float clock = 0.0f;
    bool showingError = false;
};

}  // namespace cv
