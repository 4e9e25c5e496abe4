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
class Text;

class StartupView : public Component {
  public:
    void ShowProgress(const std::string& status);
    void ShowSaveError(const std::string& details);

    bool IsShowingError() const { return showingError; }
    std::string StatusText() const;
    std::string ErrorText() const;

    // Builds the screen into the scene and returns its view.
    static StartupView* Build(Scene& scene);

  protected:
    void Update(float dt) override;

  private:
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
    Node* errorPanel = nullptr;
    Text* errorBody = nullptr;
    std::vector<Drifter> drifters;
    std::vector<Bobber> bobbers;
    float clock = 0.0f;
    bool showingError = false;
};

}  // namespace cv
