#pragma once
// The upgrade window on a canvas of its own over a fresh village world: the shipped game data
// (village_1) or a small balance a test builds, the window built for it, and helpers that find
// the window's parts by name, read them and press its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/building_helper.h"
#include "economy/game_data.h"
#include "economy/location_controller.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_view.h"
#include "village/windows/upgrade_window.h"
#include "village/windows/upgrade_window_builder.h"
#include "village_test_support.h"

namespace cv::test {

// Game data of one village ("test_village") made of the buildings a test describes.
class FixtureBalance {
  public:
    FixtureBalance() : balance(std::make_unique<Balance>()) {
        auto location = std::make_unique<LocationInfo>();
        location->Id = "test_village";
        balance->Locations.push_back(std::move(location));
    }

    BuildingInfo& AddBuilding(const std::string& id) {
        auto info = std::make_unique<BuildingInfo>();
        info->name = id;
        balance->Buildings.push_back(std::move(info));
        return *balance->Buildings.back();
    }
    // A slot of the village holding a building of the given record.
    void AddSlot(const std::string& slotId, const BuildingInfo& info, int rank = 0) {
        LocationSlotInfo slot;
        slot.Id = slotId;
        slot.BuildingInfo = &info;
        slot.Rank = rank;
        balance->Locations.front()->Slots.push_back(slot);
    }

    static BuildingRankInfo Rank(int rank, const std::string& price = "", int maxWorkers = 0) {
        BuildingRankInfo info;
        info.Rank = rank;
        info.Price = ResourceList(KeyValueList::Parse(price));
        info.MaxWorkers = maxWorkers;
        return info;
    }
    static BuildingUpgradeInfoLevel Level(int rankRequired, float value, const std::string& price = "") {
        BuildingUpgradeInfoLevel level;
        level.RankRequired = rankRequired;
        level.Values = {value};
        level.Price = ResourceList(KeyValueList::Parse(price));
        return level;
    }

    std::unique_ptr<Balance> balance;
};

class UpgradeWindowWorld : public VillageWorld {
  protected:
    static constexpr const char* SceneName = "UpgradeWindowTest";

    // The window built for the shipped game data on a canvas of its own.
    void OpenWindow() { OpenWindowFor(balance); }
    void OpenWindowFor(const Balance* data) {
        shownBalance = data;
        SceneManager::Main().Register(SceneName, [this, data](Scene& scene) {
            canvas = ui::MakeCanvas(scene, "Canvas");
            window = BuildUpgradeWindow(canvas, data);
        });
        SceneManager::Main().LoadScene(SceneName);
        SceneManager::Main().LoadPendingNow();
        Step();
    }

    // The player enters the fixture's village: its record and behaviours are made for it.
    void EnterFixture(FixtureBalance& fixture) {
        player->CurrentLocationId = "test_village";
        controller = std::make_unique<LocationController>(*fixture.balance, "test_village",
                                                          [](const ResourceList&, std::int64_t) {});
        ASSERT_NE(player->CurrentLocation(), nullptr);
    }

    void ShowSlot(const std::string& slotId) {
        Building* building = BuildingAt(slotId);
        ASSERT_NE(building, nullptr) << slotId;
        window->Show(shownBalance, player, slotId, building, building->Info());
    }

    // The element by name anywhere under the window; "Panel/element" looks for each name
    // under the one before it.
    Node* Element(const std::string& path) const {
        Node* at = window->node();
        std::size_t start = 0;
        while (at != nullptr && start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            at = at->Find(path.substr(start, slash - start));
            start = slash + 1;
        }
        return at;
    }
    Node* Need(const std::string& path) const {
        Node* node = Element(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string TextOf(const std::string& path) const {
        Node* node = Need(path);
        const Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("<no text>");
    }
    bool Visible(const std::string& path) const {
        Node* node = Need(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    HoldableButton* Button(const std::string& path) const {
        Node* node = Need(path);
        return node != nullptr ? node->GetComponent<HoldableButton>() : nullptr;
    }
    // The items a price row shows, in its own words ("wood 10").
    std::vector<std::string> PriceOf(const std::string& path) const {
        std::vector<std::string> items;
        Node* node = Need(path);
        const ResourcesView* view = node != nullptr ? node->GetComponent<ResourcesView>() : nullptr;
        if (view == nullptr) return items;
        for (std::size_t k = 0; k < view->Labels().size(); ++k) {
            const Text* label = view->Labels()[k];
            if (!label->node()->ActiveSelf()) continue;
            items.push_back(view->Icons()[k]->Icon() + " " + label->GetText());
        }
        return items;
    }

    // The panels shown now, by node name, in order.
    std::vector<std::string> ShownPanels() const {
        std::vector<std::string> names;
        Node* parent = window->node()->Find("panelsParent");
        if (parent == nullptr || !window->IsShown()) return names;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            if (parent->GetChild(i)->ActiveSelf()) names.push_back(parent->GetChild(i)->Name());
        }
        return names;
    }

    // A tap through the input system on the element as it is laid out now.
    void Press(const std::string& path) {
        LayoutRebuilder::RebuildAll(SceneManager::Main());
        Node* node = Need(path);
        ASSERT_NE(node, nullptr);
        Tap(node);
    }
    void HoldDown(const std::string& path) {
        LayoutRebuilder::RebuildAll(SceneManager::Main());
        Node* node = Need(path);
        ASSERT_NE(node, nullptr);
        held = WindowPointOf(node);
        InputSystem::Main().PointerDown(0, held);
    }
    void Release() { InputSystem::Main().PointerUp(0, held); }

    // Frames with the village simulation running, as the village screen pumps it.
    void Simulate(double seconds) {
        const double end = Time::time + seconds - 1e-6;
        while (Time::time < end) {
            Step();
            controller->OnUpdate(Dt);
        }
    }

    const Balance* shownBalance = nullptr;
    Node* canvas = nullptr;
    UpgradeWindow* window = nullptr;
    Vec2 held;
};

}  // namespace cv::test
