#pragma once
// The card the start-up shows when the save cannot be loaded: one true sentence for the cause,
// where the save is, and the ways out that fit it (restore the latest backup, try again, start
// over, quit). Starting over asks first, naming what is lost and what is kept.
#include <optional>
#include <string>
#include <vector>

#include "common/event.h"
#include "engine/scene/component.h"
#include "persistence/backup_ring.h"
#include "persistence/save_problem.h"

namespace cv {

class Node;
class ShellButton;
class Text;

class SaveErrorCard : public Component {
  public:
    enum class Action { RestoreBackup, TryAgain, StartOver, Quit };

    // A chosen way out; StartOver only once the player confirmed it.
    Event<Action> OnAction;

    // The ways out offered for a cause, in the order shown.
    static std::vector<Action> ActionsFor(SaveProblemKind kind, bool hasBackup);
    // The card, hidden, as a child of the canvas.
    static SaveErrorCard* Build(Node* canvas);

    void Show(const SaveProblem& problem, const std::optional<SaveBackup>& latestBackup);
    void Hide();
    bool IsShown() const;
    bool IsConfirming() const { return confirming; }

    std::string HeadingText() const;
    std::string BodyText() const;
    // The button of an action (the confirmation's own for StartOver while confirming); none when
    // not offered.
    Node* ButtonFor(Action action) const;
    // The confirmation's "keep my save" button while confirming.
    Node* KeepButton() const;

  protected:
    void OnDestroy() override;

  private:
    struct Row {
        Action action;
        ShellButton* button = nullptr;
    };

    void Render();
    void RenderChoice();
    void RenderConfirmation();
    void Choose(Action action);
    void Layout(const std::vector<Node*>& shown);

    Text* heading = nullptr;
    Text* body = nullptr;
    Text* caption = nullptr;
    std::vector<Row> rows;
    ShellButton* confirmButton = nullptr;
    ShellButton* keepButton = nullptr;
    SaveProblem problem;
    std::optional<SaveBackup> backup;
    bool confirming = false;
    Event<>::Handle languageHandle = 0;
};

}  // namespace cv
