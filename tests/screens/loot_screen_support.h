#pragma once
// The loot expedition screen, loaded as the game loads it: the shipped game data, a fresh
// player standing in a village, the "Looting" scene built by its registered builder, and
// frames stepped in the app loop's order.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/random_source.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "loot/loot_game_view.h"
#include "loot/loot_hero_controller.h"
#include "loot/loot_joystick.h"
#include "loot/loot_place_view.h"
#include "loot/loot_scene.h"
#include "loot/loot_window_view.h"
#include "shell/ads_test_doubles.h"
#include "shell/game_scenes.h"
#include "village/location_scene.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/piggy_bank_resource.h"
#include "village_test_support.h"

namespace cv::test {

// Answers every draw the same way: Value() gives `value`, Range its lower end, RangeInclusive
// its upper end. Enough to steer a reward to one branch of its rule.
class FixedRandom final : public RandomSource {
  public:
    explicit FixedRandom(float value) : value(value) {}
    int RangeInclusive(int, int maxInclusive) override { return maxInclusive; }
    float Range(float min, float) override { return min; }
    float Value() override { return value; }

  private:
    float value;
};

class LootScreen : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        GameStartOptions options;
        options.GameData = balance;
        RegisterGameScenes(SceneManager::Main(), options);
        RegisterLocationScene(SceneManager::Main(), balance);
        RegisterLootScene(SceneManager::Main(), balance);
    }

    // Puts the player in the village and opens the expedition.
    void Open(const std::string& village = "village_2") {
        Enter(village);
        SceneManager::Main().LoadScene(LootSceneName);
        SceneManager::Main().LoadPendingNow();
        Step();
        StepFor(0.5);
    }

    // The screen goes, as on any change of scene (no curtain).
    void Leave() {
        SceneManager::Main().LoadScene(LocationSceneName);
        SceneManager::Main().LoadPendingNow();
        Step();
    }

    Node* Named(const std::string& name) const {
        const Scene* scene = SceneManager::Main().ActiveScene();
        if (scene == nullptr) return nullptr;
        for (Node* root : scene->Roots()) {
            if (root->Name() == name) return root;
            if (Node* found = root->Find(name)) return found;
        }
        return nullptr;
    }
    template <typename T>
    T* Get(const std::string& name) const {
        Node* n = Named(name);
        return n != nullptr ? n->GetComponent<T>() : nullptr;
    }
    LootGameView* View() const { return Get<LootGameView>("LootGameView"); }
    LootWindowView* Window() const { return Get<LootWindowView>("lootWindow"); }
    LootHeroController* Hero() const { return Get<LootHeroController>("Hero"); }
    LootJoystick* Stick() const { return Get<LootJoystick>("lootJoystick"); }
    HoldableButton* Button(const std::string& name) const { return Get<HoldableButton>(name); }
    bool Shown(const std::string& name) const {
        const Node* n = Named(name);
        return n != nullptr && n->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) const {
        Node* n = Named(name);
        Text* text = n != nullptr ? n->GetComponentInChildren<Text>(true) : nullptr;
        return text != nullptr ? text->GetText() : std::string("<none>");
    }

    // The loot places still on the map.
    std::vector<LootPlaceView*> Places() const {
        std::vector<LootPlaceView*> places;
        Node* holder = Named("LootPlaces");
        if (holder == nullptr) return places;
        for (int i = 0; i < holder->ChildCount(); ++i) {
            Node* child = holder->GetChild(i);
            if (auto* place = child->GetComponent<LootPlaceView>(); place != nullptr && !child->IsDestroyed()) {
                places.push_back(place);
            }
        }
        return places;
    }

    // Sets the hero down on the place, as if it had walked there, and lets the window open.
    void Reach(LootPlaceView* place) {
        const Vec3 at = place->node()->Position();
        Hero()->Teleport({at.x, at.y + 0.2f});
        StepFor(0.6);
    }

    // Reaches the first place with the draws steered by `random`.
    LootPlaceView* ReachFirstPlace(RandomSource* random = nullptr) {
        std::vector<LootPlaceView*> places = Places();
        if (places.empty()) return nullptr;
        places.front()->SetRandom(random);
        if (random != nullptr) Window()->SetRandom(random);
        Reach(places.front());
        return places.front();
    }

    void SetShovels(float count) { player->Wallet.Add("shovel", count - player->Wallet.Get("shovel")); }

    // A building of the current village that makes something, so loot is worth its output.
    void Produce(const std::string& slotId, int rank, int workers) {
        Building* building = BuildingAt(slotId);
        ASSERT_NE(building, nullptr) << slotId;
        building->SetRank(rank);
        building->SetWorkers(workers);
    }

    void SetGlobal(const std::string& key, float value) {
        RemoveGlobal(key);
        loaded.Balance->Globals.Add(key, value);
    }
    void RemoveGlobal(const std::string& key) {
        std::erase_if(loaded.Balance->Globals.items, [&key](const KeyValueItem& item) { return item.Type == key; });
    }

    FakeVideoService* InstallFakeVideos(bool ready) {
        auto service = std::make_unique<FakeVideoService>();
        FakeVideoService* raw = service.get();
        raw->initialised = true;
        raw->ready = ready;
        AdsController::Install(std::move(service));
        return raw;
    }

    // What the wallet holds of every resource of the list.
    ResourceList Holding(const ResourceList& list) const {
        ResourceList held;
        for (const KeyValueItem& item : list) held.Add(item.Type, player->Wallet.Get(item.Type));
        return held;
    }
};

}  // namespace cv::test
