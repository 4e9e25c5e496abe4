#pragma once
// What the quest-bar tests share: the village screen registered with its quest bar wired as the
// screen's start wires it, and quests marked as played earlier.
#include <string>

#include "economy/game_data.h"
#include "economy/player.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_scenes.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/windows/quest_view_bar.h"
#include "village/windows/quest_view_bar_builder.h"

namespace cv::test {

// The screen's start step that hands the bar its controller, run once the screen has started.
class QuestBarWiring : public Component {
  public:
    QuestViewBar* bar = nullptr;
    LocationViewController* screen = nullptr;
    const Balance* balance = nullptr;

  protected:
    void Start() override {
        bar->Init(balance, screen->QuestsController(), screen->VisualController(), screen);
    }
};

// Registers the village screen; `bar` is set to its quest bar each time the screen is built (the
// screen's own, or one built and wired here while the screen has none).
inline void RegisterLocationWithQuestBar(const Balance* balance, QuestViewBar*& bar) {
    SceneManager::Main().Register(LocationSceneName, [balance, &bar](Scene& scene) {
        BuildLocationScene(scene, balance);
        Node* found = scene.Find("questViewBar");
        if (found != nullptr && found->GetComponent<QuestViewBar>() != nullptr) {
            bar = found->GetComponent<QuestViewBar>();
            return;
        }
        bar = BuildQuestViewBar(scene.Find("HudCanvas"));
        auto* wiring = scene.CreateNode("QuestBarWiring")->AddComponent<QuestBarWiring>();
        wiring->bar = bar;
        wiring->screen = scene.Find("LocationViewController")->GetComponent<LocationViewController>();
        wiring->balance = balance;
    });
}

// Every quest of a village level completed and collected, as if played earlier.
inline void FinishQuestLevel(Player& player, const Balance& balance, const std::string& village, int level) {
    for (const QuestInfo& quest : balance.Quests) {
        if (quest.LocationId != village || quest.LocationLevel != level) continue;
        Player::QuestProgress* progress = player.GetQuest(quest.Id);
        if (progress == nullptr) {
            player.Quests.push_back({});
            progress = &player.Quests.back();
            progress->Id = quest.Id;
        }
        progress->IsCompleted = progress->IsCollected = true;
    }
}

}  // namespace cv::test
