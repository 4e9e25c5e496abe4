#include "village/windows/quest_view_bar.h"

#include "common/format.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/quests_controller.h"
#include "engine/device/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "shell/scene_switcher.h"
#include "village/location_view_controller.h"
#include "village/location_visual_controller.h"
#include "village/widgets/resource_flyer.h"
#include "village/windows/map_view_controller.h"
#include "village/windows/quest_view_button.h"

namespace cv {
namespace {

void SetShown(Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void QuestViewBar::Init(const Balance* balanceValue, QuestsController* quests,
                        LocationVisualController* visualController, LocationViewController* view) {
    Unsubscribe();
    Player* player = GameContext::CurrentPlayer();
    if (quests == nullptr || player == nullptr || !player->CurrentLocationIsLast()) {
        SetShown(node(), false);
        return;
    }
    balance = balanceValue;
    questsController = quests;
    locationVisualController = Ref<LocationVisualController>(visualController);
    locationView = Ref<LocationViewController>(view);
    ownedByLocationView = view != nullptr && view->QuestsController() == quests;
    changeHandle = questsController->OnChange.Subscribe([this] { Refresh(); });
    SetShown(node(), true);
    Refresh();
}

void QuestViewBar::Refresh() {
    RefreshButtons();
    RefreshSegments();
    // Rows come and go: lay the column out now, so whatever reads a row's place before the next
    // drawn frame (a tap, a reward's flight, a tutorial's pointer) finds it where it is shown.
    LayoutRebuilder::ForceRebuildLayoutImmediate(node()->GetRectTransform());
}

void QuestViewBar::RefreshButtons() {
    if (questsController == nullptr) return;
    const std::vector<QuestsController::Entry> current = questsController->CurrentQuests();
    for (std::size_t i = 0; i < parts.buttons.size(); ++i) {
        QuestViewButton* button = parts.buttons[i];
        if (button == nullptr) continue;
        if (i < current.size()) {
            button->Init(current[i].first, current[i].second,
                         [this](const QuestInfo* info, Player::QuestProgress* progress, QuestViewButton* tapped) {
                             OnQuestClick(info, progress, tapped);
                         });
        } else {
            button->Hide();
        }
    }
    SetShown(parts.levelUpButton, questsController->CanLocationLevelUp());
    SetShown(parts.goNextButton, questsController->CanGoNextLocation());
}

void QuestViewBar::RefreshSegments() {
    if (questsController == nullptr) return;
    for (Node* segment : parts.doneSegments) SetShown(segment, false);
    for (Node* segment : parts.notDoneSegments) SetShown(segment, false);
    const int total = questsController->QuestsTotal();
    const int completed = questsController->CompletedQuests();
    std::size_t nextDone = 0;
    std::size_t nextNotDone = 0;
    for (int i = 0; i < total; ++i) {
        std::vector<Node*>& list = i < completed ? parts.doneSegments : parts.notDoneSegments;
        std::size_t& next = i < completed ? nextDone : nextNotDone;
        // Skip missing entries; a list that has run out draws nothing more.
        while (next < list.size() && list[next] == nullptr) ++next;
        if (next < list.size()) SetShown(list[next++], true);
    }
    if (parts.nextIcon != nullptr) {
        parts.nextIcon->SetIcon(questsController->HasNextLevel() ? parts.upgradeSprite : parts.nextSprite);
    }
}

void QuestViewBar::OnQuestClick(const QuestInfo* questInfo, Player::QuestProgress* questProgress,
                                QuestViewButton* button) {
    if (questInfo == nullptr || questProgress == nullptr || questsController == nullptr) return;
    if (questProgress->IsCompleted) {
        Collect(*questInfo, *questProgress, button);
    } else {
        GoToQuest(*questInfo);
    }
}

void QuestViewBar::Collect(const QuestInfo& questInfo, Player::QuestProgress& questProgress,
                           QuestViewButton* button) {
    // A second tap in the same frame, before the offer is rebuilt, must not count twice.
    if (questProgress.IsCollected) return;
    // The flight starts where the button stands now; the refresh below may hide it.
    RectTransform* from = button != nullptr ? button->node()->GetRectTransform() : nullptr;
    const KeyValueItem* flying = nullptr;
    for (const KeyValueItem& item : questInfo.Reward) {
        // "time" is never paid, so it has nothing to fly to.
        if (ToLowerInvariant(item.Type) == "time") continue;
        flying = &item;
        break;
    }
    Vec2 start{0.0f, 0.0f};
    if (from != nullptr) start = from->GetScreenRect().Center();
    // Collect rebuilds the offer through the change event; questProgress may move with it.
    questsController->Collect(questInfo, questProgress);
    // A quest without reward items is collected all the same: it counts towards the level and
    // the next quest moves up; nothing flies.
    if (flying != nullptr && from != nullptr) {
        ResourceFlyer::Fly(start, ToLowerInvariant(flying->Type), flying->Value, nullptr, nullptr, RewardFlyDuration);
    }
}

void QuestViewBar::GoToQuest(const QuestInfo& questInfo) {
    Player* player = GameContext::CurrentPlayer();
    if (player == nullptr) return;
    const std::string& type = questInfo.Type;
    const std::string key = questInfo.Keys.empty() ? std::string() : questInfo.Keys.front();
    if (type == "workersassigned") {
        if (LocationViewController* view = locationView.Get()) view->OnAssignClick();
    } else if (type == "workerstotal") {
        CenterOnRandomHouse(*player);
    } else if (type == "dig") {
        if (player->IsMineOpened) LoadScene("Miner");
    } else if (type == "use") {
        if (player->IsLootOpened) LoadScene("Looting");
    } else if (type == "collect") {
        if (ToLowerInvariant(key).find("gem") != std::string::npos) {
            if (player->IsMineOpened) LoadScene("Miner");
        } else {
            CenterOnProducer(*player, key);
        }
    } else {
        if (!key.empty()) Center(key);
    }
}

void QuestViewBar::CenterOnRandomHouse(Player& player) {
    const Location* location = player.CurrentLocation();
    if (location == nullptr) return;
    std::vector<std::string> houses;
    for (const auto& slot : location->Slots) {
        if (slot != nullptr && StartsWith(slot->Id, "house_")) houses.push_back(slot->Id);
    }
    if (houses.empty()) return;
    Center(houses[static_cast<std::size_t>(Random::Range(0, static_cast<int>(houses.size())))]);
}

void QuestViewBar::CenterOnProducer(Player& player, const std::string& resource) {
    const LocationInfo* info = balance != nullptr ? balance->FindLocation(player.CurrentLocationId) : nullptr;
    if (info == nullptr) return;
    for (const LocationSlotInfo& slot : info->Slots) {
        const BuildingInfo* building = slot.BuildingInfo;
        if (building == nullptr) continue;
        const std::optional<std::string> produces = building->Variables.GetString("resource");
        if (produces && EqualsIgnoreCase(*produces, resource) && building->Variables.ContainsKey("production")) {
            Center(slot.Id);
            return;
        }
    }
}

void QuestViewBar::Center(const std::string& slotId) {
    if (LocationVisualController* visual = locationVisualController.Get()) visual->Center(slotId);
}

void QuestViewBar::LoadScene(const char* scene) {
    // A screen this build does not have would only close and part the curtain.
    if (!SceneManager::Main().IsRegistered(scene)) return;
    SceneSwitcher::Load(scene, true);
}

void QuestViewBar::OnLevelUpClick() {
    if (questsController == nullptr || !questsController->CanLocationLevelUp()) return;
    Player* player = GameContext::CurrentPlayer();
    Location* location = player != nullptr ? player->CurrentLocation() : nullptr;
    if (location == nullptr) return;
    // Hidden first: the level-up reloads the screen, and the flag stays set until it does.
    SetShown(parts.levelUpButton, false);
    player->LocationLevelUp();
    GameContext::FeatureUnlocked("location", Format("{0}_ext_{1}", location->Id, location->Level));
}

void QuestViewBar::OnGoNextClick() {
    if (questsController == nullptr || !questsController->CanGoNextLocation()) return;
    Player* player = GameContext::CurrentPlayer();
    if (player == nullptr || balance == nullptr) return;
    SetShown(parts.goNextButton, false);
    MapViewController::Show(player, player->GetNextLocation(*balance));
}

void QuestViewBar::Unsubscribe() {
    if (questsController != nullptr && changeHandle != 0) {
        // A controller owned by the screen is gone once the screen is; a stranger's outlives the bar.
        if (!ownedByLocationView || locationView.Get() != nullptr) questsController->OnChange.Unsubscribe(changeHandle);
    }
    changeHandle = 0;
    questsController = nullptr;
}

void QuestViewBar::OnDestroy() { Unsubscribe(); }

}  // namespace cv
