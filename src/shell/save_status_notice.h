#pragma once
// A calm, persistent line over every game screen while saving fails: why, and that everything up
// to the last good save is safe. It goes away by itself with the first save that succeeds.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "persistence/save_problem.h"

namespace cv {

class Node;
class Text;

class SaveStatusNotice : public Component {
  public:
    static constexpr int SortingOrder = 900;  // over the screens, under the curtain and dev tools

    // The notice, made once and kept across scenes.
    static SaveStatusNotice* Ensure();
    static SaveStatusNotice* Current();

    bool IsShowing() const;
    std::string MessageText() const;

    // The sentence for a save that failed for this reason.
    static std::string MessageFor(SaveProblemKind kind);

  protected:
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void Refresh();

    Node* pill = nullptr;
    Text* message = nullptr;
    std::optional<SaveProblemKind> shownKind;
    bool showing = false;
};

}  // namespace cv
