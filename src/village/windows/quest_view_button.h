#pragma once
// One offered quest on the quest bar: its text, its progress bar with "value/target", and once it
// is completed the reward it pays. Tapping it hands the quest back to the bar, which collects a
// completed quest or takes the player to where an unfinished one is done.
#include <functional>
#include <string>
#include <vector>

#include "economy/player.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Graphic;
class HoldableButtonVisual;
class Image;
class Node;
class Text;
struct QuestInfo;

class QuestViewButton : public Component {
  public:
    using ClickHandler = std::function<void(const QuestInfo*, Player::QuestProgress*, QuestViewButton*)>;

    // Shows the quest. The progress record is read every frame, looked up again by the quest's
    // id in the player's records, so a record list that has grown elsewhere is no danger.
    void Init(const QuestInfo* questInfo, Player::QuestProgress* questProgress, ClickHandler onClick);
    void Hide();
    void OnClick();
    // The per-frame look: colour, progress bar or completed mark, fill and "value/target".
    void Refresh();

    // "Sawmill #1" for "sawmill_1".
    static std::string SubjectName(const std::string& key);
    // The quest's text by its kind; `current` is kept for a kind this game does not know.
    static std::string QuestText(const QuestInfo& quest, const std::string& current);
    // The picture that says what the quest is about: the building, the resource, the workers.
    static std::string QuestIcon(const QuestInfo& quest);

    // Wiring (the builder). `visual`, when set, owns the face colours and takes the background
    // colour as its normal colour; `icon` and `content` are optional.
    struct Parts {
        Graphic* background = nullptr;
        HoldableButtonVisual* visual = nullptr;
        Text* label = nullptr;
        std::vector<Text*> rewardLabels;  // each holds its icon image as a child
        Image* progressFill = nullptr;
        Text* progressLabel = nullptr;
        Node* progressBar = nullptr;
        Node* progressComplete = nullptr;
        Image* icon = nullptr;
        // Renamed to the shown quest's id, so scripts find "<quest id>/progressLabel".
        Node* content = nullptr;
    };
    void SetParts(const Parts& value);
    void SetColors(Color notCompleted, Color completed);

    const Parts& Wiring() const { return parts; }
    Color NotCompletedColor() const { return notCompletedColor; }
    Color CompletedColor() const { return completedColor; }
    const QuestInfo* Quest() const { return questInfo; }
    Player::QuestProgress* Progress() const { return questProgress; }
    // The colour the background shows now.
    Color BackgroundColor() const;

  protected:
    void Update(float dt) override;

  private:
    void Resolve();
    void ApplyBackground(Color color);

    Parts parts;
    std::string contentName;
    Color notCompletedColor = Color::White();
    Color completedColor = Color::White();
    const QuestInfo* questInfo = nullptr;
    Player::QuestProgress* questProgress = nullptr;
    ClickHandler onClick;
};

}  // namespace cv
