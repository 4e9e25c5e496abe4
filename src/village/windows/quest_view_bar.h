#pragma once
// The quest bar of the player's newest village: the quests on offer, each on its button; a
// segmented strip of the village level's progress; and, once the level's quests are collected,
// the button that levels the village up or the one that leads on to the next village. Tapping
// a finished quest collects it and flies its reward to the resource bars; tapping an unfinished
// one takes the player to where it is done.
#include <string>
#include <vector>

#include "common/event.h"
#include "economy/player.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;
class Image;
class LocationViewController;
class LocationVisualController;
class Node;
class QuestViewButton;
class QuestsController;
struct QuestInfo;

class QuestViewBar : public Component {
  public:
    // Called once by the village screen at its start. Without a quests controller, or outside
    // the newest village, the bar hides itself for the life of the screen. The quests
    // controller must outlive the bar, or belong to `locationView`.
    void Init(const Balance* balance, QuestsController* questsController,
              LocationVisualController* locationVisualController, LocationViewController* locationView);

    void OnLevelUpClick();
    void OnGoNextClick();
    // What a tap on a quest button does.
    void OnQuestClick(const QuestInfo* questInfo, Player::QuestProgress* questProgress, QuestViewButton* button);

    // Buttons, then segments (the quests controller's change event runs it).
    void Refresh();

    static constexpr float RewardFlyDuration = 1.5f;

    // Wiring (the builder).
    struct Parts {
        Image* nextIcon = nullptr;
        std::string upgradeSprite;  // icon id shown while the village has a further level
        std::string nextSprite;     // icon id shown when the next village comes
        std::vector<QuestViewButton*> buttons;
        Node* levelUpButton = nullptr;
        Node* goNextButton = nullptr;
        std::vector<Node*> doneSegments;
        std::vector<Node*> notDoneSegments;
    };
    void SetParts(const Parts& value) { parts = value; }
    const Parts& Wiring() const { return parts; }
    QuestsController* Quests() const { return questsController; }

  protected:
    void OnDestroy() override;

  private:
    void RefreshButtons();
    void RefreshSegments();
    void Collect(const QuestInfo& questInfo, Player::QuestProgress& questProgress, QuestViewButton* button);
    void GoToQuest(const QuestInfo& questInfo);
    void CenterOnRandomHouse(Player& player);
    void CenterOnProducer(Player& player, const std::string& resource);
    void Center(const std::string& slotId);
    static void LoadScene(const char* scene);
    void Unsubscribe();

    Parts parts;
    const Balance* balance = nullptr;
    QuestsController* questsController = nullptr;
    Ref<LocationVisualController> locationVisualController;
    Ref<LocationViewController> locationView;
    bool ownedByLocationView = false;
    Event<>::Handle changeHandle = 0;
};

}  // namespace cv
