#pragma once
// The start-up screen: a sunny sky over green hills with a few cats and cottages, the game's
// name, and a row of paw prints that pulse while the start-up waits. When the save cannot be
// loaded, the paws and the title give way to the save card (save_error_card.h): why, where the
// save is, and the ways out.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "persistence/backup_ring.h"
#include "persistence/save_problem.h"

namespace cv {

class Node;
class RectTransform;
class SaveErrorCard;
class Scene;
class LocalizeText;
class Text;

class StartupView : public Component {
  public:
    // The text of `key` in the player's language, or `english` when the tables lack it.
    void ShowProgress(const std::string& key, const std::string& english);
    // The save could not be loaded: the card for the problem, offering the latest backup if any.
    void ShowSaveError(const SaveProblem& problem, const std::optional<SaveBackup>& latestBackup);
    SaveErrorCard* Card() const { return card; }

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
    Node* title = nullptr;
    std::vector<Node*> cats;
    SaveErrorCard* card = nullptr;
    std::vector<Drifter> drifters;
    std::vector<Bobber> bobbers;
    float clock = 0.0f;
    bool showingError = false;
};

}  // namespace cv
