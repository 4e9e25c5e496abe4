// The quest bar on a screen of its own, over the shipped first village and a real quests
// controller: the offered quests with their texts, progress and rewards, the level strip,
// collecting by tapping, the level-up and next-village buttons, and when the bar stays hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/game_context.h"
#include "economy/quests_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/quest_bar_test_support.h"
#include "screens/village_test_support.h"
#include "shell/shell_ui.h"
#include "village/windows/quest_view_bar.h"
#include "village/windows/quest_view_bar_builder.h"
#include "village/windows/quest_view_button.h"

namespace cv::test {
namespace {

class QuestBarTest : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        Enter("village_1");
        GameContext::SetFeatureUnlocked(
            [this](const std::string& type, const std::string& name) { unlocked.push_back(type + "/" + name); });
    }

    // The bar on its own HUD canvas, initialised with a fresh controller for the player's village.
    void Open() {
        SceneManager::Main().Register("QuestScreen", [this](Scene& scene) {
            bar = BuildQuestViewBar(ui::MakeCanvas(scene, "HudCanvas", 10));
        });
        SceneManager::Main().LoadScene("QuestScreen");
        SceneManager::Main().LoadPendingNow();
        // The earlier bar has gone with its scene; only now may its controller go too.
        quests = std::make_unique<QuestsController>(*balance);
        bar->Init(balance, quests.get(), nullptr, nullptr);
        Step();
    }

    // A frame as the village screen runs it: the quests are measured, then everything updates.
    void Frame() {
        quests->Check();
        Step();
    }

    QuestViewButton* Button(int i) const { return bar->Wiring().buttons.at(static_cast<std::size_t>(i)); }
    static bool Shown(const Node* node) { return node != nullptr && node->ActiveInHierarchy(); }
    bool Shown(const QuestViewButton* button) const { return Shown(button->node()); }

    // The shown row of a quest, found by its id as scripts find it; null when none shows.
    Node* Row(const std::string& questId) const {
        for (QuestViewButton* button : bar->Wiring().buttons) {
            Node* content = button->Wiring().content;
            if (Shown(button) && content->Name() == questId) return content;
        }
        return nullptr;
    }

    std::vector<std::string> OfferedIds() const {
        std::vector<std::string> ids;
        for (QuestViewButton* button : bar->Wiring().buttons) {
            if (Shown(button)) ids.push_back(button->Wiring().content->Name());
        }
        return ids;
    }

    static int ShownCount(const std::vector<Node*>& nodes) {
        int n = 0;
        for (const Node* node : nodes) n += Shown(node) ? 1 : 0;
        return n;
    }
    int DoneSegments() const { return ShownCount(bar->Wiring().doneSegments); }
    int NotDoneSegments() const { return ShownCount(bar->Wiring().notDoneSegments); }

    void TapRow(const std::string& questId) {
        Node* row = Row(questId);
        ASSERT_NE(row, nullptr) << questId << " is on offer";
        TapNow(row);
    }

    // A tap where the node stands now, with no drawn frame in between to lay the screen out:
    // the bar keeps its column laid out itself.
    void TapNow(Node* node) {
        Tap(node);
        Step();
    }

    void FinishLevel(int level) { FinishQuestLevel(*player, *balance, "village_1", level); }

    Balance& MutableBalance() { return *loaded.Balance; }

    std::unique_ptr<QuestsController> quests;
    QuestViewBar* bar = nullptr;
    std::vector<std::string> unlocked;
};

TEST_F(QuestBarTest, OffersTheLevelsFirstThreeQuestsWithTextAndProgress) {
    Open();
    EXPECT_TRUE(Shown(bar->node()));
    ASSERT_EQ(OfferedIds(), (std::vector<std::string>{"v1_build_sawmill", "v1_build_farm", "v1_upgrade_farm"}));
    const char* texts[] = {"Build Sawmill #1", "Build Farm #1", "Upgrade Farm #1 to level 2"};
    const char* progress[] = {"0/1", "0/1", "0/2"};
    for (int i = 0; i < 3; ++i) {
        const QuestViewButton::Parts& parts = Button(i)->Wiring();
        EXPECT_EQ(parts.label->GetText(), texts[i]);
        EXPECT_EQ(parts.progressLabel->GetText(), progress[i]);
        EXPECT_FLOAT_EQ(parts.progressFill->FillAmount(), 0.0f);
        EXPECT_TRUE(Shown(parts.progressBar));
        EXPECT_FALSE(Shown(parts.progressComplete));
        EXPECT_EQ(Button(i)->BackgroundColor(), Button(i)->NotCompletedColor());
        for (Text* reward : parts.rewardLabels) EXPECT_FALSE(Shown(reward->node())) << "rewards wait for completion";
    }
    EXPECT_EQ(Button(0)->Wiring().icon->Icon(), "sawmill");
    EXPECT_EQ(Button(2)->Wiring().icon->Icon(), "farm");
    EXPECT_EQ(DoneSegments(), 0);
    EXPECT_EQ(NotDoneSegments(), 5) << "one segment per quest of the level";
    EXPECT_EQ(bar->Wiring().nextIcon->Icon(), bar->Wiring().upgradeSprite) << "village_1 has a further level";
    EXPECT_FALSE(Shown(bar->Wiring().levelUpButton));
    EXPECT_FALSE(Shown(bar->Wiring().goNextButton));
}

TEST_F(QuestBarTest, LabelsFollowTheQuestKind) {
    const struct {
        const char* type;
        std::vector<std::string> keys;
        std::vector<float> values;
        const char* text;
    } cases[] = {
        {"workerstotal", {}, {5.0f}, "Reach 5 workers"},
        {"workersassigned", {}, {3.6f}, "Assign 4 workers"},  // F0 rounds
        {"use", {"Shovel"}, {2.0f}, "Use Shovel 2 times"},
        {"collect", {"wheat"}, {2.5f}, "Collect 2.5 wheat"},  // the general format keeps decimals
        {"rank", {"house_1"}, {3.0f}, "Upgrade House #1 to rank 3"},
        {"upgrade", {"farm_1", "harvest"}, {2.0f}, "Upgrade Farm #1 to level 2"},
        {"build", {"plankmill_1"}, {}, "Build Plankmill #1"},
        {"dig", {"Cell"}, {8.0f}, "Dig 8 cells"},
        {"rank", {"castleThrone"}, {2.0f}, "Upgrade CastleThrone to rank 2"},
        {"Build", {"sawmill_1"}, {}, "earlier text"},  // kinds are compared exactly
        {"bake", {"bread"}, {4.0f}, "earlier text"},
    };
    for (const auto& c : cases) {
        QuestInfo quest;
        quest.Type = c.type;
        quest.Keys = c.keys;
        quest.Values = c.values;
        EXPECT_EQ(QuestViewButton::QuestText(quest, "earlier text"), c.text) << c.type;
    }
}

TEST_F(QuestBarTest, ProgressFillsAndTheRewardShowsOnlyOnceCompleted) {
    Open();
    QuestViewButton* farm = Button(2);
    ASSERT_EQ(farm->Quest()->Id, "v1_upgrade_farm");
    Building* building = BuildingAt("farm_1");
    building->Upgrades().Add("harvest", 1.0f - building->Upgrades().Get("harvest"));
    Frame();
    const QuestViewButton::Parts& parts = farm->Wiring();
    EXPECT_EQ(parts.progressLabel->GetText(), "1/2");
    EXPECT_FLOAT_EQ(parts.progressFill->FillAmount(), 0.5f);
    EXPECT_FALSE(Shown(parts.rewardLabels[0]->node()));

    building->Upgrades().Add("harvest", 1.0f);
    Frame();
    EXPECT_TRUE(quests->CurrentQuests()[2].second->IsCompleted);
    EXPECT_EQ(farm->BackgroundColor(), farm->CompletedColor());
    EXPECT_FALSE(Shown(parts.progressBar));
    EXPECT_TRUE(Shown(parts.progressComplete));
    ASSERT_TRUE(Shown(parts.rewardLabels[0]->node()));
    EXPECT_EQ(parts.rewardLabels[0]->GetText(), "30");
    EXPECT_EQ(parts.rewardLabels[0]->node()->GetComponentInChildren<Image>()->Icon(), "wheat");
    EXPECT_FALSE(Shown(parts.rewardLabels[1]->node())) << "the quest pays one item";
    EXPECT_EQ(DoneSegments(), 1) << "a completed quest counts before it is collected";
    EXPECT_EQ(NotDoneSegments(), 4);
}

TEST_F(QuestBarTest, ATargetOfZeroReadsZeroOfOneWithAnEmptyFill) {
    Open();
    // A "build" quest has no target; whatever its record holds, it reads as not started.
    quests->CurrentQuests()[0].second->Value = 3.0f;
    Step();
    EXPECT_EQ(Button(0)->Wiring().progressLabel->GetText(), "0/1");
    EXPECT_FLOAT_EQ(Button(0)->Wiring().progressFill->FillAmount(), 0.0f);
}

TEST_F(QuestBarTest, TappingAFinishedQuestCollectsItOnceAndTheNextMovesUp) {
    Open();
    const float wood = player->Wallet.Get("wood");
    BuildingAt("sawmill_1")->SetRank(1);
    Frame();
    ASSERT_TRUE(quests->CurrentQuests()[0].second->IsCompleted);
    EXPECT_EQ(Button(0)->Wiring().rewardLabels[0]->GetText(), "20");

    const QuestInfo* info = Button(0)->Quest();
    TapRow("v1_build_sawmill");
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 20.0f);
    EXPECT_TRUE(player->GetQuest("v1_build_sawmill")->IsCollected);
    EXPECT_EQ(Row("v1_build_sawmill"), nullptr) << "a collected quest leaves the bar";
    EXPECT_EQ(OfferedIds(), (std::vector<std::string>{"v1_build_farm", "v1_upgrade_farm", "v1_assign_workers"}));
    EXPECT_EQ(Button(2)->Wiring().label->GetText(), "Assign 3 workers");
    EXPECT_EQ(DoneSegments(), 1);
    EXPECT_EQ(NotDoneSegments(), 4);

    // A second tap that still holds the old row (the same frame, before it redrew) pays nothing.
    bar->OnQuestClick(info, player->GetQuest("v1_build_sawmill"), Button(0));
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 20.0f);
}

TEST_F(QuestBarTest, TwoQuestsLeftHideTheThirdButtonAndTheStripCountsCompletedQuests) {
    Open();
    BuildingAt("sawmill_1")->SetRank(1);
    BuildingAt("farm_1")->SetRank(1);
    Frame();
    TapRow("v1_build_sawmill");
    TapRow("v1_build_farm");
    EXPECT_EQ(DoneSegments(), 2) << "five quests with two completed";
    EXPECT_EQ(NotDoneSegments(), 3);

    Building* farm = BuildingAt("farm_1");
    farm->Upgrades().Add("harvest", 2.0f - farm->Upgrades().Get("harvest"));
    Frame();
    TapRow("v1_upgrade_farm");
    EXPECT_EQ(OfferedIds(), (std::vector<std::string>{"v1_assign_workers", "v1_collect_wheat"}));
    EXPECT_FALSE(Shown(Button(2)));
    EXPECT_EQ(DoneSegments(), 3);
    EXPECT_EQ(NotDoneSegments(), 2);
}

TEST_F(QuestBarTest, MoreQuestsThanSegmentsDrawOnlyTheSegmentsThereAre) {
    // Ten more quests in the level, all of them played already: 15 quests, 10 of them done.
    for (int i = 0; i < 10; ++i) {
        QuestInfo extra;
        extra.Id = "extra_" + std::to_string(i);
        extra.LocationId = "village_1";
        extra.Type = "build";
        extra.Keys = {"statue_1"};
        MutableBalance().Quests.push_back(extra);
        Player::QuestProgress progress;
        progress.Id = extra.Id;
        progress.IsCompleted = progress.IsCollected = true;
        player->Quests.push_back(progress);
    }
    Open();
    ASSERT_EQ(quests->QuestsTotal(), 15);
    EXPECT_EQ(DoneSegments(), QuestBarSegments) << "the done list runs out; the rest is not drawn";
    EXPECT_EQ(NotDoneSegments(), 5);
}

TEST_F(QuestBarTest, ACollectedLevelOffersTheLevelUpAndReportsIt) {
    Open();
    bar->OnLevelUpClick();  // quests still open: nothing
    EXPECT_EQ(player->CurrentLocation()->Level, 0);

    FinishLevel(0);
    quests->UpdateCurrentQuests();
    EXPECT_TRUE(OfferedIds().empty());
    EXPECT_TRUE(Shown(bar->Wiring().levelUpButton));
    EXPECT_FALSE(Shown(bar->Wiring().goNextButton));
    EXPECT_EQ(bar->Wiring().nextIcon->Icon(), bar->Wiring().upgradeSprite);
    EXPECT_EQ(DoneSegments(), 5);

    int reloads = 0;
    player->OnLocationChanged.Subscribe([&reloads] { ++reloads; });
    TapNow(bar->Wiring().levelUpButton);
    EXPECT_EQ(player->CurrentLocation()->Level, 1);
    EXPECT_EQ(reloads, 1) << "the screen reloads for the new level";
    EXPECT_EQ(unlocked, (std::vector<std::string>{"location/village_1_ext_1"}));
    EXPECT_FALSE(Shown(bar->Wiring().levelUpButton));

    // The reloaded screen's controller offers the new level.
    Open();
    EXPECT_EQ(OfferedIds(), (std::vector<std::string>{"v1_build_plankmill", "v1_collect_plank", "v1_rank_house"}));
}

TEST_F(QuestBarTest, TheLastLevelCollectedOffersTheNextVillage) {
    player->CurrentLocation()->Level = 2;
    Open();
    bar->OnGoNextClick();  // quests still open: nothing
    EXPECT_FALSE(Shown(bar->Wiring().goNextButton));

    FinishLevel(2);
    quests->UpdateCurrentQuests();
    EXPECT_TRUE(Shown(bar->Wiring().goNextButton));
    EXPECT_FALSE(Shown(bar->Wiring().levelUpButton));
    EXPECT_EQ(bar->Wiring().nextIcon->Icon(), bar->Wiring().nextSprite) << "the next village comes";
    EXPECT_EQ(player->CurrentLocation()->Level, 2) << "nothing levels up by itself";
}

TEST_F(QuestBarTest, AQuestWithoutRewardItemsIsCollectedAllTheSame) {
    for (QuestInfo& quest : MutableBalance().Quests) {
        if (quest.Id == "v1_build_sawmill") quest.Reward.items.clear();
    }
    Open();
    const float wood = player->Wallet.Get("wood");
    BuildingAt("sawmill_1")->SetRank(1);
    Frame();
    for (Text* reward : Button(0)->Wiring().rewardLabels) EXPECT_FALSE(Shown(reward->node()));
    TapRow("v1_build_sawmill");
    EXPECT_TRUE(player->GetQuest("v1_build_sawmill")->IsCollected);
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood);
    EXPECT_EQ(OfferedIds().front(), "v1_build_farm");
}

TEST_F(QuestBarTest, StaysHiddenWithoutQuestsOrOutsideTheNewestVillage) {
    Open();
    bar->Init(balance, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Shown(bar->node()));
    // A change of the old controller no longer reaches the hidden bar.
    quests->UpdateCurrentQuests();
    EXPECT_FALSE(Shown(bar->node()));

    // Back in village_1 after village_2 opened: the bar is for the newest village only.
    controller.reset();
    Enter("village_2");
    controller.reset();
    Enter("village_1");
    bar->Init(balance, quests.get(), nullptr, nullptr);
    EXPECT_FALSE(Shown(bar->node()));
}

TEST_F(QuestBarTest, RecordsMovedByTheGrowingListAreFoundAgain) {
    Open();
    // Records added behind the bar's back (another part of the game offering quests) move the
    // list; the rows must not keep reading where their records used to be.
    for (int i = 0; i < 64; ++i) player->Quests.push_back({"elsewhere_" + std::to_string(i)});
    Step();  // the rows redraw before anything rebuilds the offer
    BuildingAt("sawmill_1")->SetRank(1);
    Frame();
    EXPECT_EQ(Button(0)->Progress(), player->GetQuest("v1_build_sawmill"));
    EXPECT_TRUE(Shown(Button(0)->Wiring().progressComplete));
    TapRow("v1_build_sawmill");
    EXPECT_TRUE(player->GetQuest("v1_build_sawmill")->IsCollected);
}

TEST_F(QuestBarTest, ADestroyedBarNoLongerListensToItsController) {
    Open();
    Node::Destroy(bar->node());
    Step();
    // Rebuilding the offer raises the change event; a bar still listening would be used after
    // it was freed (the sanitizer's build reports it).
    quests->UpdateCurrentQuests();
    EXPECT_EQ(quests->CurrentQuests().size(), 3u);
}

}  // namespace
}  // namespace cv::test
